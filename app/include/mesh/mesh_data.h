// MeshData: the attribute arrays of a triangle mesh as a file holds them, before any merging.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// One entry of positions, normals, uvs and colours per attribute index; uvs and colours may be empty. Three attribute
// indices per triangle, counter-clockwise seen from the side the normals point to.
struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> triangleIndices;
  std::vector<glm::vec3> colors = {};  // 0..1; only files that hold colours have them
};
