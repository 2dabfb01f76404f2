/*
 * Defines parameter types whose value lives in an atomic, with written-out copy operations because
 * atomics cannot be copied, plus the rules for which widget edits a parameter and how an edit is
 * bounded. A float gets a slider only with two finite, non-sentinel bounds, an int only within
 * half of int's range, a bool a checkbox and a color a color editor. boundedEdit clamps an edit
 * into [min, max].
 */
#include "node/parameter.h"

#include <limits>

#include <algorithm>
#include <cassert>
#include <cmath>

FloatParameter::FloatParameter(float value, float min, float max, std::string format)
    : value(value), min(min), max(max), format(std::move(format)) {
  // Bounds are checked only in debug builds, yet std::clamp in boundedEdit also requires min <=
  // max.
  assert(min <= max && "parameter bounds are ordered");
}
FloatParameter::FloatParameter(const FloatParameter& other)
    : value(other.value.load()), min(other.min), max(other.max), format(other.format) {}
FloatParameter& FloatParameter::operator=(const FloatParameter& other) {
  value.store(other.value.load());
  min = other.min;
  max = other.max;
  format = other.format;
  return *this;
}

IntParameter::IntParameter(int value, int min, int max, std::string format)
    : value(value), min(min), max(max), format(std::move(format)) {
  assert(min <= max && "parameter bounds are ordered");
}
IntParameter::IntParameter(const IntParameter& other)
    : value(other.value.load()), min(other.min), max(other.max), format(other.format) {}
IntParameter& IntParameter::operator=(const IntParameter& other) {
  value.store(other.value.load());
  min = other.min;
  max = other.max;
  format = other.format;
  return *this;
}

BoolParameter::BoolParameter(bool value) : value(value) {}
BoolParameter::BoolParameter(const BoolParameter& other) : value(other.value.load()) {}
BoolParameter& BoolParameter::operator=(const BoolParameter& other) {
  value.store(other.value.load());
  return *this;
}

Color3Parameter::Color3Parameter(glm::vec3 value) : value(value) {}
Color3Parameter::Color3Parameter(const Color3Parameter& other) : value(other.value.load()) {}
Color3Parameter& Color3Parameter::operator=(const Color3Parameter& other) {
  value.store(other.value.load());
  return *this;
}

namespace {
bool isFiniteBound(float bound) {
  // Infinity and NaN fail isfinite, and the unboundedFloatMin/Max sentinels also count as no
  // bound.
  return std::isfinite(bound) && bound != unboundedFloatMin && bound != unboundedFloatMax;
}

// The GUI's integer slider holds ranges within half of int's range only (wider ones it refuses with an
// assertion); beyond that an entry is typed.
constexpr int kSliderIntLimit = std::numeric_limits<int>::max() / 2;

struct WidgetRule {
  ParameterWidget operator()(const FloatParameter& p) const {
    return isFiniteBound(p.min) && isFiniteBound(p.max) ? ParameterWidget::Slider : ParameterWidget::InputField;
  }
  ParameterWidget operator()(const IntParameter& p) const {
    // Example: bounds -10 and 10 get a slider, while a minimum of INT_MIN falls outside the limit
    // and gets an input field.
    return p.min >= -kSliderIntLimit && p.max <= kSliderIntLimit ? ParameterWidget::Slider
                                                                 : ParameterWidget::InputField;
  }
  ParameterWidget operator()(const BoolParameter&) const { return ParameterWidget::Checkbox; }
  ParameterWidget operator()(const Color3Parameter&) const { return ParameterWidget::ColorEditor; }
};
}  // namespace

ParameterWidget widgetFor(const Parameter& parameter) {
  return std::visit(WidgetRule{}, parameter);
}

float boundedEdit(const FloatParameter& parameter, float edited) {
  if (std::isnan(edited)) {
    // A NaN entry is discarded and the current value kept, because clamping NaN would return NaN.
    return parameter.value.load();
  }
  return std::clamp(edited, parameter.min, parameter.max);
}

int boundedEdit(const IntParameter& parameter, int edited) {
  // Example: 150 with bounds 0..100 becomes 100.
  return std::clamp(edited, parameter.min, parameter.max);
}
