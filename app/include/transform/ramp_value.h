// The two kinds of value a ramp maps to: Color3Value (an RGB triple, edited with a colour editor)
// and FloatValue (a float, edited in an input field). Each names its C++ type, the parameter that
// edits a stop's value and how that value is read back.
#pragma once

#include <variant>

#include <glm/vec3.hpp>

#include "node/parameter_group.h"

struct Color3Value {
  using Type = glm::vec3;
  static Parameter parameter(Type value) { return Color3Parameter(value); }
  static Type read(const ParameterEntry& entry) { return std::get<Color3Parameter>(entry.parameter).value.load(); }
};

struct FloatValue {
  using Type = float;
  static Parameter parameter(Type value) { return FloatParameter(value, unboundedFloatMin, unboundedFloatMax, "%.3f"); }
  static Type read(const ParameterEntry& entry) { return std::get<FloatParameter>(entry.parameter).value.load(); }
};

// One stop of a ramp: its position in 0..1 and the value there.
template <class T>
struct RampStop {
  float position;
  typename T::Type value;
};
