// The four parameter kinds a node exposes (float, int, bool, RGB colour), each an atomic value
// with its limits, and the widget rule: which widget edits a parameter and how an edited value
// is brought into its bounds. The rule is plain code; ImGui only draws what it decides.
#pragma once

#include <atomic>
#include <limits>
#include <string>
#include <variant>

#include <glm/vec3.hpp>

// A bound at the type's extreme value means "unbounded on that side".
inline constexpr float unboundedFloatMin = std::numeric_limits<float>::lowest();
inline constexpr float unboundedFloatMax = std::numeric_limits<float>::max();
inline constexpr int unboundedIntMin = std::numeric_limits<int>::min();
inline constexpr int unboundedIntMax = std::numeric_limits<int>::max();

// Values are atomics with sequentially consistent loads and stores: a simulation worker reads
// them while the UI thread edits them. Copying copies the currently loaded value and the limits.
struct FloatParameter {
  std::atomic<float> value;
  float min;
  float max;
  std::string format;

  explicit FloatParameter(float value, float min = unboundedFloatMin, float max = unboundedFloatMax,
                          std::string format = "%.3f");
  FloatParameter(const FloatParameter& other);
  FloatParameter& operator=(const FloatParameter& other);
};

struct IntParameter {
  std::atomic<int> value;
  int min;
  int max;
  std::string format;

  explicit IntParameter(int value, int min = unboundedIntMin, int max = unboundedIntMax, std::string format = "%d");
  IntParameter(const IntParameter& other);
  IntParameter& operator=(const IntParameter& other);
};

struct BoolParameter {
  std::atomic<bool> value;

  explicit BoolParameter(bool value);
  BoolParameter(const BoolParameter& other);
  BoolParameter& operator=(const BoolParameter& other);
};

// The triple is read and written as a whole (never torn); it is not lock-free, which costs
// nothing at the rate colours are read.
struct Color3Parameter {
  std::atomic<glm::vec3> value;

  explicit Color3Parameter(glm::vec3 value);
  Color3Parameter(const Color3Parameter& other);
  Color3Parameter& operator=(const Color3Parameter& other);
};

using Parameter = std::variant<FloatParameter, IntParameter, BoolParameter, Color3Parameter>;

enum class ParameterWidget { Slider, InputField, Checkbox, ColorEditor };

// Floats get a slider when both bounds are finite (not the extremes), else an input field;
// ints get an input field when either bound is the extreme, else a slider.
ParameterWidget widgetFor(const Parameter& parameter);

// The value an edit stores: clamped into [min, max] (input fields accept any typed number, and
// a slider can be typed into too). A float edit that is not a number keeps the current value.
float boundedEdit(const FloatParameter& parameter, float edited);
int boundedEdit(const IntParameter& parameter, int edited);
