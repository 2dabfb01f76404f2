/*
 * Draws random seeds inside the seed range, adds a bounded integer "seed" parameter to a group,
 * and reads it back as unsigned.
 */
#include "node/seed.h"

#include <random>

int freshSeed() {
  std::random_device device;
  return kSmallestSeed + static_cast<int>(device() % static_cast<unsigned>(kLargestSeed));
}

void addSeed(ParameterGroup& group, int value) {
  group.add("seed", IntParameter(value, kSmallestSeed, kLargestSeed));
}

std::uint32_t seedOf(const ParameterGroup& group) {
  return static_cast<std::uint32_t>(group.getInt("seed"));
}
