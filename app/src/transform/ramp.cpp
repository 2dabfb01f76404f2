/*
 * Maps each input value to a colour or float through the ramp's stops. The whole array is first
 * normalised by its own minimum and maximum, so the lowest value maps to 0 and the highest to 1.
 * The result is then interpolated linearly between the stops around it. The ramp keeps a pointer
 * to its params, so they must outlive it.
 */
#include "transform/ramp.h"

#include <algorithm>

template <class T>
Ramp<T>::Ramp(std::vector<float> values, const RampParams<T>& params)
    : output(values.size(), Value{}), params(&params), inputValues(std::move(values)) {
  apply();
}

template <class T>
void Ramp<T>::update(std::vector<float> newValues) {
  inputValues = std::move(newValues);
  output.resize(inputValues.size());
  apply();
}

template <class T>
void Ramp<T>::apply() {
  // Empty input leaves the output empty.
  if (inputValues.empty()) {
    return;
  }
  const std::vector<RampStop<T>> stops = params->collectStops();
  const auto [lowest, highest] = std::minmax_element(inputValues.begin(), inputValues.end());
  const float lo = *lowest;
  const float range = *highest - lo;
  for (std::size_t i = 0; i < inputValues.size(); ++i) {
    // For example, inputs {2, 4, 6} give x values of 0, 0.5 and 1.
    output[i] = evaluate((inputValues[i] - lo) / range, stops);
  }
}

template <class T>
typename Ramp<T>::Value Ramp<T>::evaluate(float x, const std::vector<RampStop<T>>& stops) {
  if (stops.empty()) {
    return Value{};
  }
  const auto above =
      std::find_if(stops.begin(), stops.end(), [x](const RampStop<T>& stop) { return x <= stop.position; });
  if (above == stops.end()) {
    return stops.back().value;
  }
  if (above == stops.begin()) {
    return above->value;
  }
  // x is above the previous stop, so the two positions differ.
  const RampStop<T>& below = *(above - 1);
  const float t = (x - below.position) / (above->position - below.position);
  return t * above->value + (1.0f - t) * below.value;
}

template class Ramp<Color3Value>;
template class Ramp<FloatValue>;
