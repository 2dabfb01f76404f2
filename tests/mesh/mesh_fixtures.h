// Small hand-made meshes shared by the mesh tests.
#pragma once

#include <memory>
#include <vector>

#include "mesh/elements/half_edge_mesh.h"
#include "mesh/mesh_data.h"

namespace fixtures {

// Normals all +z; no uvs unless given.
inline MeshData makeData(std::vector<glm::vec3> positions, std::vector<std::uint32_t> indices,
                         std::vector<glm::vec2> uvs = {}) {
  std::vector<glm::vec3> normals(positions.size(), glm::vec3(0, 0, 1));
  return {std::move(positions), std::move(normals), std::move(uvs), std::move(indices)};
}

inline std::unique_ptr<HalfEdgeMesh> makeMesh(MeshData data) {
  return std::make_unique<HalfEdgeMesh>(std::move(data.positions), std::move(data.normals), std::move(data.uvs),
                                        std::move(data.triangleIndices));
}

inline std::unique_ptr<HalfEdgeMesh> makeMesh(std::vector<glm::vec3> positions, std::vector<std::uint32_t> indices,
                                              std::vector<glm::vec2> uvs = {}) {
  return makeMesh(makeData(std::move(positions), std::move(indices), std::move(uvs)));
}

// (0,0,0), (1,0,0), (0,1,0).
inline std::unique_ptr<HalfEdgeMesh> singleTriangle() {
  return makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
}

// Triangles (0,1,2) and (2,1,3) of the unit square, sharing edge 1-2.
inline std::unique_ptr<HalfEdgeMesh> twoTriangles() {
  return makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2, 2, 1, 3});
}

// The unit square split along its diagonal 1-2, with the diagonal's two ends repeated under new
// attribute indices (4 = copy of 1, 5 = copy of 2) carrying other texture coordinates. Four merged
// vertices: 0, 1 (indices 1 and 4), 2 (indices 2 and 5), 3.
inline MeshData seamQuadData() {
  return makeData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, 5, 4, 3},
                  {{0, 0}, {0.5f, 0}, {0, 1}, {1, 1}, {1, 0}, {0.5f, 1}});
}

inline std::unique_ptr<HalfEdgeMesh> seamQuad() {
  return makeMesh(seamQuadData());
}

// A 4 x 4 vertex grid over [0,3]^2 in the z = 0 plane, two counter-clockwise triangles per cell:
// 18 triangles, cell (i, j) holds triangles 2 (3 j + i) and 2 (3 j + i) + 1.
inline std::unique_ptr<HalfEdgeMesh> grid() {
  std::vector<glm::vec3> positions;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      positions.emplace_back(x, y, 0);
    }
  }
  std::vector<std::uint32_t> indices;
  for (std::uint32_t j = 0; j < 3; ++j) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::uint32_t a = 4 * j + i;
      indices.insert(indices.end(), {a, a + 1, a + 4, a + 4, a + 1, a + 5});
    }
  }
  return makeMesh(std::move(positions), std::move(indices));
}

}  // namespace fixtures
