// The add-node menu of the "Nodes" window: menus left to right, items top to bottom, each adding its
// node class to the graph.
#pragma once

#include <functional>
#include <vector>

class NodeGraph;
struct Node;

struct NodeMenuItem {
  const char* title;
  std::function<Node*(NodeGraph&)> add;
};

struct NodeMenu {
  const char* title;
  std::vector<NodeMenuItem> items;
};

const std::vector<NodeMenu>& nodeMenus();
