// StateHealth: whether a simulation's state is still made of finite numbers. The kernels fold a check
// into the sweep that writes the state (one integer max per value, no second pass); only a step that
// failed it looks again, to tell an overflow from NaNs alone.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>

enum class StateHealth : int { Finite = 0, Infinite, Undefined };

// What went wrong in a step whose result is known not to be all finite, from the arrays it wrote (its
// intermediate stages too): an overflow (some value infinite) is named as such even when NaNs followed
// it (inf - inf in a Laplacian sum); only NaNs alone are Undefined.
inline StateHealth diagnose(std::initializer_list<std::span<const float>> stages) {
  for (std::span<const float> values : stages) {
    for (float value : values) {
      if (std::isinf(value)) {
        return StateHealth::Infinite;
      }
    }
  }
  return StateHealth::Undefined;
}

// Accumulates the largest |value| as bits: finite floats lie below the bits of infinity, NaNs above.
class HealthFold {
 public:
  void add(float value) { largest = std::max(largest, std::bit_cast<std::uint32_t>(value) & kMagnitude); }
  bool finite() const { return largest < kInfinity; }

 private:
  static constexpr std::uint32_t kMagnitude = 0x7fffffffu;
  static constexpr std::uint32_t kInfinity = 0x7f800000u;
  std::uint32_t largest = 0;
};
