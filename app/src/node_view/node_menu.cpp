#include "node/node_menu.h"

#include "node/node_graph.h"
#include "transform/multiply_node.h"

namespace {

template <class T>
NodeMenuItem item(const char* title) {
  return {title, [](NodeGraph& graph) -> Node* { return graph.addNode<T>(); }};
}

}  // namespace

const std::vector<NodeMenu>& nodeMenus() {
  static const std::vector<NodeMenu> menus = {
      {"Transform", {item<MultiplyNode>("Multiply")}},
  };
  return menus;
}
