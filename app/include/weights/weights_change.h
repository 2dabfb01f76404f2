// WeightsChange: what one paint stroke did, vertex by vertex: only the vertices it changed, so that a
// history of strokes stays as small as the strokes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct WeightsChange {
  std::vector<std::uint32_t> vertices;  // ascending
  std::vector<float> before;
  std::vector<float> after;

  std::size_t bytes() const { return vertices.size() * (sizeof(std::uint32_t) + 2 * sizeof(float)); }
};

// The change from `before` to `after` (of one size).
WeightsChange weightsChange(const std::vector<float>& before, const std::vector<float>& after);
