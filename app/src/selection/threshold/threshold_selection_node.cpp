/*
 * Registers a threshold selection as a graph node with a vertex-values input. Each model it makes
 * is a ThresholdSelection built over the given mesh and values and handed the node's params.
 */
#include "selection/threshold/threshold_selection_node.h"

ThresholdSelectionNode::ThresholdSelectionNode(int& nextId)
    : SelectionNode(nextId, "Threshold selection", "vertex values") {}

std::shared_ptr<SelectionModel> ThresholdSelectionNode::makeModel(std::shared_ptr<const HalfEdgeMesh> mesh,
                                                                  std::shared_ptr<const std::vector<float>> values) {
  return std::make_shared<ThresholdSelection>(std::move(mesh), std::move(values), params);
}
