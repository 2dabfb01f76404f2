/*
 * Declares the selection parameters: a wireframe view toggle for every selection, a vertex count,
 * a fail limit and a seed for random selection, and a threshold for threshold selection.
 */
#include "selection/selection_params.h"

#include "node/seed.h"

SelectionParams::SelectionParams() {
  view.add("wireframe", BoolParameter(false), true);
}

RandomSelectionParams::RandomSelectionParams() {
  selection.add("vertices", IntParameter(10, 1, unboundedIntMax, "%d"));
  selection.add("max fails", IntParameter(1000, 1, unboundedIntMax, "%d"));
  addSeed(selection);
}

std::uint32_t RandomSelectionParams::seed() const {
  return seedOf(selection);
}

ThresholdSelectionParams::ThresholdSelectionParams() {
  selection.add("threshold", FloatParameter(0.5f, unboundedFloatMin, unboundedFloatMax, "%.3f"));
}
