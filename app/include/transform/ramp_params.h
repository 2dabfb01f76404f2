// RampParams<T>: the parameters of a ramp — a "Config" group with the number of "stops", and a
// "Stops" group with a "position k" slider and a value entry per stop, which the user lengthens and
// shortens through "stops". T is Color3Value or FloatValue (transform/ramp_value.h).
#pragma once

#include <string>
#include <vector>

#include "node/iparameters.h"
#include "node/parameter_group.h"
#include "node/resizable_parameter_group.h"
#include "transform/ramp_value.h"

template <class T>
class RampParams : public IParameters {
 public:
  using Value = typename T::Type;
  // More stops than this are never made: "stops" accepts any typed number, and a few billion entries
  // would exhaust memory. A larger value is brought down to this.
  static constexpr int maxStops = 100;

  // Value entries are labelled name, a space and the stop number; new stops get defaultValue. Starts
  // with two stops, at 0 and 0.5.
  RampParams(std::string name, Value defaultValue);

  // "Config" before "Stops": the stop entries exist only once the count is known.
  std::vector<ParameterGroup*> groups() override { return {&configuration, &stopValues}; }
  // After "Config", makes the stop list as long as the new count.
  void groupChanged(ParameterGroup& group) override;

  int stopCount() const { return configuration.getInt("stops"); }
  // Makes the stop list as long as "stops": removes the highest-numbered stops, or appends stops
  // spread evenly from the last stop's position up to 1 (from 0 when there is none) with the
  // default value. The other stops keep their positions and values.
  void syncStops();
  // (position, value) of every stop, sorted by position; stops at equal positions keep their order.
  std::vector<RampStop<T>> collectStops() const;

  ParameterGroup configuration{"Config"};
  // Read and resized on the UI thread only: no worker reads a ramp.
  ResizableParameterGroup stopValues{"Stops"};

 private:
  std::string name;
  Value defaultValue;
};

extern template class RampParams<Color3Value>;
extern template class RampParams<FloatValue>;
