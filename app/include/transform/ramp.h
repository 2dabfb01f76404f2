// Ramp<T>: the model of the ramp nodes. Normalises its input values to their own range (smallest
// to 0, largest to 1) and looks each up in the piecewise-linear curve of the node's stops, giving
// one output value (colour or float) per input value.
#pragma once

#include <vector>

#include "transform/ramp_params.h"

template <class T>
class Ramp {
 public:
  using Value = typename T::Type;

  // Copies the values and applies. params must outlive the ramp (the node owns both).
  Ramp(std::vector<float> values, const RampParams<T>& params);

  // Takes new input values and applies; the output vector stays the same object.
  void update(std::vector<float> newValues);
  // Recomputes every output entry from the current values and stops. When all inputs are equal
  // (or one is not a number) the normalised input is not a number and the last stop's value is
  // taken.
  void apply();

  // The ramp at x: the first stop's value at or below its position, the interpolation between the
  // two stops around x, the last stop's value above every stop or for a NaN. stops are sorted by
  // position; with none the result is a zero value.
  static Value evaluate(float x, const std::vector<RampStop<T>>& stops);

  const std::vector<float>& values() const { return inputValues; }

  std::vector<Value> output;  // published on the node's output pin

 private:
  const RampParams<T>* params;
  std::vector<float> inputValues;
};

extern template class Ramp<Color3Value>;
extern template class Ramp<FloatValue>;
