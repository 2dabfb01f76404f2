// The pseudo-random draws behind the default initial arrays of the reaction models: a generator of
// integers 0 to 32767 started from the node's seed, so the same seed gives the same arrays in every
// process, whatever was drawn before.
#pragma once

#include <cstdint>

class InitialValueGenerator {
 public:
  static constexpr int maxValue = 32767;

  explicit InitialValueGenerator(std::uint32_t seed) : state(seed) {}

  // The next integer in [0, 32767]. A 32-bit linear congruential generator, upper bits out.
  int next() {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) & 0x7fffu);
  }
  // next() / 32767, in [0, 1].
  float nextUnit() { return static_cast<float>(next()) / static_cast<float>(maxValue); }

 private:
  std::uint32_t state;
};
