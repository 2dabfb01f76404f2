/*
 * Node that takes a mesh and per-vertex values, has its subclass build a selection model over them
 * through makeModel, shows the result, and publishes the selection and its mask. recompute reruns
 * the model in place; updateOutputVersions folds the selection's contents into the output
 * versions.
 */
#include "selection/selection_node.h"

#include "mesh/mesh.h"
#include "node/input_update.h"
#include "node/node_color.h"
#include "node/version.h"

// The node takes the current id and its pins are numbered from the one after it.
SelectionNode::SelectionNode(int& nextId, std::string title, std::string valuesPin)
    : PerVertexNode(nextId++, std::move(title), nodeColor(NodeCategory::Selection)), valuesPin(std::move(valuesPin)) {
  declarePins(nextId, {{"mesh", PinType::Mesh}, {this->valuesPin, PinType::VertexValues}},
              {{"vertex selection", PinType::VertexSelection}, {"mask", PinType::VertexValues}});
}

void SelectionNode::evaluate(InputUpdate& update) {
  // The drawable borrows the model's selection: it goes first.
  selectionDrawable.reset();
  selectionModel.reset();
  clearRefusal();
  clearOutputs();
  Mesh* mesh = update.get<Mesh>("mesh");
  const auto* values = update.get<std::vector<float>>(valuesPin);
  // Without both inputs, or with a value count that doesn't fit the mesh, the node stays with no
  // model and cleared outputs.
  if (mesh == nullptr || values == nullptr) {
    return;
  }
  if (!fitsMesh(values->size(), *mesh)) {
    return;
  }
  // The aliasing shared_ptrs point at the mesh elements and the values while sharing ownership
  // with the update handles, keeping both inputs alive as long as the model holds them.
  selectionModel = makeModel(std::shared_ptr<const HalfEdgeMesh>(update.handle("mesh"), &mesh->elements),
                             std::shared_ptr<const std::vector<float>>(update.handle(valuesPin), values));
  selectionDrawable = std::make_unique<SelectionDrawable>(selectionModel->selection, mesh, selectionParams());
  // Output 0 carries the selection and output 1 the mask, each paired with the model that owns it.
  outputs[0].data = PinData(selectionModel, &selectionModel->selection);
  outputs[1].data = PinData(selectionModel, &selectionModel->mask);
}

void SelectionNode::recompute() {
  // Reruns the model on its existing inputs; with no model there is nothing to redo.
  if (selectionModel) {
    selectionModel->compute();
  }
}

void SelectionNode::updateOutputVersions() {
  Node::updateOutputVersions();
  if (selectionModel) {
    for (Pin& pin : outputs) {
      // Both outputs fold in the selection's contents, the mask too, since it follows the
      // selection.
      pin.version = foldContents(pin.version, selectionModel->selection);
    }
  }
}
