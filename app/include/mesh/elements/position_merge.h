// Merging attribute indices by position: every attribute index whose position is bitwise equal to an
// earlier one's joins that one's merged vertex (so -0 and 0 differ and nearly equal positions stay
// apart). Shared by the mesh build and by the loader's clean-up of a file's triangles.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

struct PositionMerge {
  // Merged vertex of each attribute index; vertices are numbered in order of first appearance.
  std::vector<std::uint32_t> vertexOfIndex;
  std::uint32_t vertexCount = 0;
};

// Linear in the number of positions, with one flat table of about 16 bytes a position that is freed
// before returning.
PositionMerge mergePositions(const std::vector<glm::vec3>& positions);
