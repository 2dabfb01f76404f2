/*
 * Builds the node menus once, as a static list of titled groups. Each item pairs a title with a
 * callback that adds a node of one type to a graph and returns it.
 */
#include "node/node_menu.h"

#include "diffusion/diffusion_node.h"
#include "node/node_graph.h"
#include "output/colored_mesh_node.h"
#include "reaction_diffusion/reaction_diffusion_nodes.h"
#include "selection/random/random_selection_node.h"
#include "selection/threshold/threshold_selection_node.h"
#include "transform/color_ramp_node.h"
#include "transform/multiply_node.h"
#include "transform/value_ramp_node.h"
#include "venation/venation_imprint_node.h"
#include "venation/venation_node.h"

namespace {

// The lambda captures nothing, so each item needs only T to become its add callback.
template <class T>
NodeMenuItem item(const char* title) {
  return {title, [](NodeGraph& graph) -> Node* { return graph.addNode<T>(); }};
}

}  // namespace

const std::vector<NodeMenu>& nodeMenus() {
  // Left to right: Paint, Selection, Venation, Diffusion, Reaction-Diffusion, Transform, Output.
  static const std::vector<NodeMenu> menus = {
      {"Selection",
       {item<ThresholdSelectionNode>("Threshold selection"), item<RandomSelectionNode>("Random selection")}},
      {"Venation", {item<VenationNode>("Venation"), item<VenationImprintNode>("Venation imprint")}},
      {"Diffusion", {item<DiffusionNode>("Diffusion")}},
      {"Reaction-Diffusion",
       {item<ReactionDiffusionNode<ActivatorInhibitor>>(ActivatorInhibitor::title),
        item<ReactionDiffusionNode<ActivatorInhibitorDing>>(ActivatorInhibitorDing::title),
        item<ReactionDiffusionNode<GrayScott>>(GrayScott::title),
        item<ReactionDiffusionNode<ConstrainedAH>>(ConstrainedAH::title)}},
      {"Transform",
       {item<ColorRampNode>("Color ramp"), item<ValueRampNode>("Value ramp"), item<MultiplyNode>("Multiply")}},
      {"Output", {item<ColoredMeshNode>("Colored mesh")}},
  };
  return menus;
}
