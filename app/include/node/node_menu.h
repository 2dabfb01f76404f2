// The add-node menu of the "Nodes" window: menus left to right, items top to bottom, each adding its
// node class to the graph.
#pragma once

#include <functional>
#include <vector>

class Camera;
class IWindowInput;
class NodeGraph;
struct Node;

// What the view lends to the nodes it creates beyond the GPU context the graph hands every node: the
// 3D view's camera and the window input, for nodes that follow the pointer in the 3D view (painting).
struct NodeMenuContext {
  Camera* camera = nullptr;
  IWindowInput* input = nullptr;
};

struct NodeMenuItem {
  const char* title;
  std::function<Node*(NodeGraph&, const NodeMenuContext&)> add;
};

struct NodeMenu {
  const char* title;
  std::vector<NodeMenuItem> items;
};

const std::vector<NodeMenu>& nodeMenus();
