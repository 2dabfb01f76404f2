// SelectionNode: the common body of "Random selection" and "Threshold selection". Given a mesh and
// one value per vertex it builds the node's selection model, publishes the selected vertices on
// "vertex selection" and the 0/1 mask on "mask", and shows the selection in the 3D view.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mesh/per_vertex_node.h"
#include "selection/selection_drawable.h"
#include "selection/selection_model.h"
#include "selection/selection_params.h"

class SelectionNode : public PerVertexNode {
 public:
  // Needs "mesh" and the values input. Builds a new model and drawable on every input change;
  // values of another length than the mesh's vertex count are refused: nothing is published and
  // refusal() says why. A missing input publishes nothing either.
  void evaluate(InputUpdate& update) override;
  // Re-runs the selection on the current model (the random node continues its sequence).
  void recompute() override;
  // Both outputs fold the selected indices into their versions, so an in-place re-selection
  // reaches downstream nodes.
  void updateOutputVersions() override;

  IDrawable* drawable() override { return selectionDrawable.get(); }
  IParameters* parameters() override { return &selectionParams(); }
  const SelectionModel* model() const { return selectionModel.get(); }

 protected:
  // Declares "mesh", the values input named valuesPin, "vertex selection" and "mask".
  SelectionNode(int& nextId, std::string title, std::string valuesPin);

  virtual SelectionParams& selectionParams() = 0;
  // A computed model over the inputs, which have matching sizes.
  virtual std::shared_ptr<SelectionModel> makeModel(std::shared_ptr<const HalfEdgeMesh> mesh,
                                                    std::shared_ptr<const std::vector<float>> values) = 0;

 private:
  std::string valuesPin;
  std::shared_ptr<SelectionModel> selectionModel;
  std::unique_ptr<SelectionDrawable> selectionDrawable;
};
