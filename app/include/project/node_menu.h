// The add-node menu of the "Nodes" window: menus left to right, items top to bottom, each adding its
// node class to the graph. The same table names node kinds in project files: an item's title is the
// stable type name of its class, so a kind is saved and opened as soon as it is in a menu.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "node/node_menu_context.h"

class NodeGraph;
struct Node;

struct NodeMenuItem {
  const char* title;
  std::function<Node*(NodeGraph&, const NodeMenuContext&)> add;
  std::type_index type;  // the exact class add creates
};

struct NodeMenu {
  const char* title;
  std::vector<NodeMenuItem> items;
};

const std::vector<NodeMenu>& nodeMenus();

// The item whose class is exactly that of `node`, or null (the root Mesh node is in no menu).
const NodeMenuItem* findMenuItem(const Node& node);
// The item with that title in any menu, or null.
const NodeMenuItem* findMenuItem(std::string_view title);
// The title of the node's kind in the menus ("Gray-Scott"), or the node's own (the Mesh node's).
std::string kindTitle(const Node& node);
