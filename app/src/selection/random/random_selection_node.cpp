/*
 * Node that builds a RandomSelection from its own parameters over the incoming mesh and acceptance
 * values.
 */
#include "selection/random/random_selection_node.h"

#include "node/seed.h"

RandomSelectionNode::RandomSelectionNode(int& nextId)
    : SelectionNode(nextId, "Random selection", "acceptance probability") {
  // Each new node commits a fresh seed instead of keeping the parameter's default.
  params.selection.entry("seed").commit(freshSeed());
}

std::shared_ptr<SelectionModel> RandomSelectionNode::makeModel(std::shared_ptr<const HalfEdgeMesh> mesh,
                                                               std::shared_ptr<const std::vector<float>> values) {
  return std::make_shared<RandomSelection>(std::move(mesh), std::move(values), params);
}
