// ThresholdSelection: every vertex whose value is strictly above "threshold".
#pragma once

#include "selection/selection_model.h"
#include "selection/selection_params.h"

class ThresholdSelection : public SelectionModel {
 public:
  // Computes at once. params must outlive the model (the node owns both).
  ThresholdSelection(std::shared_ptr<const HalfEdgeMesh> mesh, std::shared_ptr<const std::vector<float>> values,
                     const ThresholdSelectionParams& params);

  void compute() override;

 private:
  const ThresholdSelectionParams& params;
};
