/*
 * Holds a ramp's stops as a flat parameter list of pairs, a position followed by a value. The
 * configuration's "stops" count drives syncStops, which trims pairs from the end or appends new
 * ones. New positions are spread evenly between the last existing position and 1. collectStops
 * reads the pairs back, sorted by position.
 */
#include "transform/ramp_params.h"

#include <algorithm>
#include <cassert>

template <class T>
RampParams<T>::RampParams(std::string name, Value defaultValue) : name(std::move(name)), defaultValue(defaultValue) {
  // A ramp has at least two stops and starts with two.
  configuration.add("stops", IntParameter(2, 2, unboundedIntMax, "%d"));
  syncStops();
}

template <class T>
void RampParams<T>::groupChanged(ParameterGroup& group) {
  if (&group == &configuration) {
    syncStops();
  }
}

template <class T>
void RampParams<T>::syncStops() {
  assert(stopValues.size() % 2 == 0 && "stopValues.size() % 2 == 0");
  int wanted = stopCount();
  // The clamped count is committed back into the parameter, so the stored count never exceeds
  // maxStops.
  if (wanted > maxStops) {
    configuration.entry("stops").commit(maxStops);
    wanted = maxStops;
  }
  const int existing = static_cast<int>(stopValues.size() / 2);
  const int diff = wanted - existing;
  if (diff < 0) {
    // Only the last stops are removed, so earlier positions and values survive.
    stopValues.removeLast(2 * static_cast<std::size_t>(-diff));
    return;
  }
  const float start = existing > 0 ? FloatValue::read(stopValues.entries()[stopValues.size() - 2]) : 0.0f;
  const int offset = existing > 0 ? 1 : 0;
  for (int j = 0; j < diff; ++j) {
    const int k = existing + j;
    // For example, with no stops and 2 wanted, positions are 0 and 0.5. With two stops ending at
    // 0.5 and 4 wanted, the new ones go to 0.75 and 1.0.
    const float position = start + (1.0f - start) * static_cast<float>(j + offset) / static_cast<float>(diff);
    stopValues.add("position " + std::to_string(k), FloatParameter(position, 0.0f, 1.0f, "%.3f"));
    stopValues.add(name + " " + std::to_string(k), T::parameter(defaultValue));
  }
}

template <class T>
std::vector<RampStop<T>> RampParams<T>::collectStops() const {
  const std::vector<ParameterEntry>& entries = stopValues.entries();
  std::vector<RampStop<T>> stops;
  stops.reserve(entries.size() / 2);
  // A lone trailing entry has no partner and is skipped.
  for (std::size_t k = 0; k + 1 < entries.size(); k += 2) {
    stops.push_back({FloatValue::read(entries[k]), T::read(entries[k + 1])});
  }
  // A stable sort keeps stops at equal positions in list order. evaluate then picks the first of
  // them.
  std::stable_sort(stops.begin(), stops.end(),
                   [](const RampStop<T>& a, const RampStop<T>& b) { return a.position < b.position; });
  return stops;
}

template class RampParams<Color3Value>;
template class RampParams<FloatValue>;
