// Display colours of two species on a shared scale, used by most reaction models.
#pragma once

#include <span>

#include <glm/vec3.hpp>

#include "reaction_diffusion/reaction_diffusion_state.h"

// The base colour of a reaction-diffusion drawable, and of every vertex while the scale is empty.
inline constexpr glm::vec3 kReactionBaseColor(0.0f, 0.0f, 1.0f);

// lo = min(uRange.min, vRange.min), hi = max(uRange.max, vRange.max); colour i =
// ((u[i] - lo) / (hi - lo), (v[i] - lo) / (hi - lo), 1), not clamped. When hi - lo is not a positive
// finite number (before the first iteration all ranges are 0; a diverged state has infinite
// ranges) every vertex gets kReactionBaseColor instead of a division by zero.
void sharedRangeColors(std::span<const float> u, std::span<const float> v, ValueRange uRange, ValueRange vRange,
                       std::span<glm::vec3> colors);
