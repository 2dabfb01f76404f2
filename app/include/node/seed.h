// Seeds of the nodes that draw random numbers. Such a node shows a "seed" entry and saves it like
// any parameter: the same seed, inputs and parameters give the same draws in every process, whatever
// was created or drawn before. A node added from the menus starts from a fresh seed; "New seed" in its
// panel draws another.
#pragma once

#include <cstdint>

#include "node/parameter_group.h"

inline constexpr int kSmallestSeed = 1;
inline constexpr int kLargestSeed = 2147483646;  // the minimal standard generator's states

// A seed in [kSmallestSeed, kLargestSeed] from the operating system's random device.
int freshSeed();
// Adds the entry "seed" to the group with that value.
void addSeed(ParameterGroup& group, int value = kSmallestSeed);
// The group's "seed", as the generators take it.
std::uint32_t seedOf(const ParameterGroup& group);
