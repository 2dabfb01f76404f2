// Small flat meshes and parameter edits shared by the venation tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "mesh/elements/half_edge_mesh.h"
#include "mesh/mesh_data.h"
#include "venation/venation.h"
#include "venation/venation_params.h"

namespace venation_test {

inline std::unique_ptr<HalfEdgeMesh> makeMesh(std::vector<glm::vec3> positions, std::vector<std::uint32_t> indices) {
  std::vector<glm::vec3> normals(positions.size(), glm::vec3(0, 0, 1));
  return std::make_unique<HalfEdgeMesh>(std::move(positions), std::move(normals), std::vector<glm::vec2>{},
                                        std::move(indices));
}

// The square [-1, 1]^2 in z = 0 as four triangles around the centre, vertex 0: every triangle
// touches the centre, so one widening from a root there includes them all.
inline std::unique_ptr<HalfEdgeMesh> fan() {
  return makeMesh({{0, 0, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}}, {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1});
}

// A zigzag strip of `count` counter-clockwise triangles along +x, vertices alternating between
// y = 0 and y = 1.
inline std::unique_ptr<HalfEdgeMesh> strip(std::uint32_t count) {
  std::vector<glm::vec3> positions;
  for (std::uint32_t i = 0; i < count + 2; ++i) {
    positions.emplace_back(0.5f * static_cast<float>(i), static_cast<float>(i % 2), 0.0f);
  }
  std::vector<std::uint32_t> indices;
  for (std::uint32_t k = 0; k < count; ++k) {
    if (k % 2 == 0) {
      indices.insert(indices.end(), {k, k + 2, k + 1});
    } else {
      indices.insert(indices.end(), {k, k + 1, k + 2});
    }
  }
  return makeMesh(std::move(positions), std::move(indices));
}

// An n x n vertex grid over [0, n-1]^2 in z = 0, two triangles per cell; vertex (x, y) is n y + x.
inline MeshData gridData(std::uint32_t n) {
  MeshData data;
  for (std::uint32_t y = 0; y < n; ++y) {
    for (std::uint32_t x = 0; x < n; ++x) {
      data.positions.emplace_back(x, y, 0);
    }
  }
  data.normals.assign(data.positions.size(), glm::vec3(0, 0, 1));
  for (std::uint32_t j = 0; j + 1 < n; ++j) {
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
      const std::uint32_t a = n * j + i;
      data.triangleIndices.insert(data.triangleIndices.end(), {a, a + 1, a + n, a + n, a + 1, a + n + 1});
    }
  }
  return data;
}

inline std::unique_ptr<HalfEdgeMesh> grid(std::uint32_t n) {
  MeshData data = gridData(n);
  return makeMesh(std::move(data.positions), std::move(data.triangleIndices));
}

// Sets a parameter of any of the three groups by its label.
template <class Value>
void set(VenationParams& params, const std::string& label, Value value) {
  for (ParameterGroup* group : {&params.flowerGrowth, &params.sources, &params.veins}) {
    for (const ParameterEntry& entry : group->entries()) {
      if (entry.name == label) {
        group->entry(label).commit(value);
        return;
      }
    }
  }
  throw std::runtime_error("no parameter " + label);
}

// Parameters under which a tiny mesh gets no scattered source (fewer than half a source in
// all) and sources and veins may come as close as they like.
inline void noScatteredSources(VenationParams& params) {
  set(params, "sources/triangle", 0.1f);
  set(params, "birth dist. to sources", 0.01f);
  set(params, "birth dist. to veins", 0.01f);
  set(params, "kill dist. to veins", 0.01f);
}

inline constexpr std::uint32_t seed = 12345;

}  // namespace venation_test
