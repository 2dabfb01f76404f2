// ThresholdSelectionNode ("Threshold selection"): every vertex whose value is above "threshold".
#pragma once

#include "selection/selection_node.h"
#include "selection/threshold/threshold_selection.h"

class ThresholdSelectionNode : public SelectionNode {
 public:
  explicit ThresholdSelectionNode(int& nextId);

  // Each ThresholdSelection made by makeModel keeps a reference to these, so they must stay at
  // this address for as long as that model lives.
  ThresholdSelectionParams params;

 protected:
  SelectionParams& selectionParams() override { return params; }
  // Returns a ThresholdSelection over mesh and values, which computes at once from params' current
  // threshold.
  std::shared_ptr<SelectionModel> makeModel(std::shared_ptr<const HalfEdgeMesh> mesh,
                                            std::shared_ptr<const std::vector<float>> values) override;
};
