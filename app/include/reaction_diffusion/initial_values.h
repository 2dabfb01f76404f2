// The pseudo-random draws behind the default initial arrays of the reaction models: one process-wide
// generator of integers 0 to 32767 with a fixed start, never seeded, so every run of the program
// starts its models from the same arrays.
#pragma once

#include <cstdint>

class InitialValueGenerator {
 public:
  static constexpr int maxValue = 32767;

  // The next integer in [0, 32767]. A 32-bit linear congruential generator, upper bits out.
  int next() {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) & 0x7fffu);
  }
  // next() / 32767, in [0, 1].
  float nextUnit() { return static_cast<float>(next()) / static_cast<float>(maxValue); }

 private:
  std::uint32_t state = 1;
};

// The process-wide generator. UI thread only: models are built there.
InitialValueGenerator& initialValueGenerator();
