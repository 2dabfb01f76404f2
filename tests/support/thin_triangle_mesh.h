// A mesh of thin triangles: a triangular lattice squashed to rows `rowHeight` apart, every triangle
// isosceles with a base of 1 and an apex angle near 150 degrees (2 atan(0.5 / rowHeight)). Its
// cotangent weights are large and partly negative, so its Laplacian has a large top eigenvalue.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "mesh/elements/half_edge_mesh.h"

namespace testsupport {

inline std::unique_ptr<HalfEdgeMesh> thinTriangleMesh(int columns = 40, int rows = 40, float rowHeight = 0.12f) {
  std::vector<glm::vec3> positions;
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      positions.emplace_back(static_cast<float>(i) + 0.5f * static_cast<float>(j % 2),
                             rowHeight * static_cast<float>(j), 0.0f);
    }
  }
  auto at = [&](int i, int j) { return static_cast<std::uint32_t>(j * columns + i); };
  std::vector<std::uint32_t> indices;
  for (int j = 0; j + 1 < rows; ++j) {
    for (int i = 0; i + 1 < columns; ++i) {
      if (j % 2 == 0) {
        indices.insert(indices.end(),
                       {at(i, j), at(i + 1, j), at(i, j + 1), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
      } else {
        indices.insert(indices.end(),
                       {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)});
      }
    }
  }
  std::vector<glm::vec3> normals(positions.size(), glm::vec3(0, 0, 1));
  return std::make_unique<HalfEdgeMesh>(std::move(positions), std::move(normals), std::vector<glm::vec2>{},
                                        std::move(indices));
}

}  // namespace testsupport
