/*
 * Selects each vertex whose value lies strictly above the threshold, clearing and rebuilding the
 * selection on every compute.
 */
#include "selection/threshold/threshold_selection.h"

ThresholdSelection::ThresholdSelection(std::shared_ptr<const HalfEdgeMesh> mesh,
                                       std::shared_ptr<const std::vector<float>> values,
                                       const ThresholdSelectionParams& params)
    : SelectionModel(std::move(mesh), std::move(values)), params(params) {
  compute();
}

void ThresholdSelection::compute() {
  reset();
  const float threshold = params.threshold();
  const std::vector<float>& input = *values;
  for (std::size_t vertex = 0; vertex < input.size(); ++vertex) {
    // Strictly above: with threshold 0.5, a value of 0.5 stays out and 0.51 goes in; a NaN value
    // never passes.
    if (threshold < input[vertex]) {
      select(vertex);
    }
  }
}
