/*
 * Maps u and v onto one scale shared by both ranges, so the two channels stay comparable: red is
 * u, green is v, blue is always full.
 */
#include "reaction_diffusion/display_colors.h"

#include <algorithm>
#include <cassert>
#include <cmath>

void sharedRangeColors(std::span<const float> u, std::span<const float> v, ValueRange uRange, ValueRange vRange,
                       std::span<glm::vec3> colors) {
  assert((u.size() == v.size()) && (v.size() == colors.size()) &&
         "(u.size() == v.size()) && (v.size() == colors.size())");
  const float lo = std::min(uRange.min, vRange.min);
  const float hi = std::max(uRange.max, vRange.max);
  const float width = hi - lo;
  // A zero, negative, NaN or infinite width gives nothing to scale by, so every vertex gets the
  // base color.
  if (!(width > 0.0f) || !std::isfinite(width)) {
    std::fill(colors.begin(), colors.end(), kReactionBaseColor);
    return;
  }
  // Example: ranges [0, 1] and [0.5, 2] give lo 0 and hi 2, so u 1 becomes 0.5 red.
  const float scale = 1.0f / width;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    colors[i] = glm::vec3((u[i] - lo) * scale, (v[i] - lo) * scale, 1.0f);
  }
}
