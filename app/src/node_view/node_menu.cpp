#include "node/node_menu.h"

#include "diffusion/diffusion_node.h"
#include "node/node_graph.h"
#include "reaction_diffusion/reaction_diffusion_nodes.h"
#include "transform/multiply_node.h"

namespace {

template <class T>
NodeMenuItem item(const char* title) {
  return {title, [](NodeGraph& graph) -> Node* { return graph.addNode<T>(); }};
}

}  // namespace

const std::vector<NodeMenu>& nodeMenus() {
  static const std::vector<NodeMenu> menus = {
      {"Diffusion", {item<DiffusionNode>("Diffusion")}},
      {"Reaction-Diffusion",
       {item<ReactionDiffusionNode<ActivatorInhibitor>>(ActivatorInhibitor::title),
        item<ReactionDiffusionNode<ActivatorInhibitorDing>>(ActivatorInhibitorDing::title),
        item<ReactionDiffusionNode<GrayScott>>(GrayScott::title),
        item<ReactionDiffusionNode<ConstrainedAH>>(ConstrainedAH::title)}},
      {"Transform", {item<MultiplyNode>("Multiply")}},
  };
  return menus;
}
