/*
 * Builds the list of node menus once, each item pairing a title, a function that adds that node
 * kind to a graph using what the view lends, and the node's type_info. The same list serves
 * lookups in both directions: by a node's dynamic type, to give an existing node its title, and by
 * title, which is how a saved node's "type" becomes a node again. Items are searched in menu order
 * and the first match wins.
 */
#include "project/node_menu.h"

#include <typeinfo>

#include "diffusion/diffusion_node.h"
#include "node/node_graph.h"
#include "output/color_texture_node.h"
#include "output/colored_mesh_node.h"
#include "reaction_diffusion/reaction_diffusion_nodes.h"
#include "selection/random/random_selection_node.h"
#include "selection/threshold/threshold_selection_node.h"
#include "transform/color_ramp_node.h"
#include "transform/multiply_node.h"
#include "transform/value_ramp_node.h"
#include "venation/venation_imprint_node.h"
#include "venation/venation_node.h"
#include "weights/paint_node.h"

namespace {

// Most items need nothing from the view, so the context is ignored and the node is added with no
// arguments; typeid(T) is what findMenuItem(const Node&) compares against.
template <class T>
NodeMenuItem item(const char* title) {
  return {title, [](NodeGraph& graph, const NodeMenuContext&) -> Node* { return graph.addNode<T>(); }, typeid(T)};
}

// The Paint node follows the pointer over the 3D view, so it receives the camera and the window input; a
// view without a 3D view adds none.
NodeMenuItem paintItem() {
  return {"Paint",
          [](NodeGraph& graph, const NodeMenuContext& lent) -> Node* {
            // Returning null instead of adding a node lets the caller report that this node needs
            // the 3D view.
            if (lent.camera == nullptr || lent.input == nullptr) {
              return nullptr;
            }
            return graph.addNode<PaintNode>(*lent.camera, *lent.input);
          },
          typeid(PaintNode)};
}

// "Color texture" renders on the GPU with what the view lends; without it the node cannot save.
NodeMenuItem colorTextureItem() {
  return {"Color texture",
          [](NodeGraph& graph, const NodeMenuContext& lent) -> Node* {
            return graph.addNode<ColorTextureNode>(lent.textureSaver);
          },
          typeid(ColorTextureNode)};
}

}  // namespace

// Built on the first call only; the returned reference and any pointer into it stay valid for the
// rest of the program, and findItem relies on that.
const std::vector<NodeMenu>& nodeMenus() {
  // Left to right: Paint, Selection, Venation, Diffusion, Reaction-Diffusion, Transform, Output.
  static const std::vector<NodeMenu> menus = {
      {"Paint", {paintItem()}},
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
      {"Output", {item<ColoredMeshNode>("Colored mesh"), colorTextureItem()}},
  };
  return menus;
}

namespace {

template <class Matches>
const NodeMenuItem* findItem(Matches&& matches) {
  for (const NodeMenu& menu : nodeMenus()) {
    for (const NodeMenuItem& item : menu.items) {
      if (matches(item)) {
        return &item;
      }
    }
  }
  return nullptr;
}

}  // namespace

const NodeMenuItem* findMenuItem(const Node& node) {
  // typeid of a reference to a polymorphic type gives the most derived type, so the match is exact
  // and a subclass that has no item of its own finds nothing.
  const std::type_index type = typeid(node);
  return findItem([&](const NodeMenuItem& item) { return item.type == type; });
}

const NodeMenuItem* findMenuItem(std::string_view title) {
  return findItem([&](const NodeMenuItem& item) { return title == item.title; });
}

std::string kindTitle(const Node& node) {
  const NodeMenuItem* item = findMenuItem(node);
  // A node with no menu item, such as the Mesh node, falls back to its own name.
  return item != nullptr ? item->title : node.name;
}
