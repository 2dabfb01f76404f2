// The preset petals of data/ as merged meshes, for tests that check algorithms on real petals.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "mesh/elements/half_edge_mesh.h"
#include "mesh/ply.h"

namespace testsupport {

inline constexpr std::array<const char*, 3> presetFiles = {"platycodon.ply", "platycodon_dense.ply", "mimulus.ply"};

// The preset from the checkout's data folder, or null when it cannot be read.
inline std::unique_ptr<HalfEdgeMesh> loadPresetMesh(const std::string& file) {
  MeshData data;
  if (loadPly(std::string(ORVESSA_SOURCE_DIR) + "/data/" + file, data) != kPlyOk) {
    return nullptr;
  }
  return std::make_unique<HalfEdgeMesh>(std::move(data.positions), std::move(data.normals), std::move(data.uvs),
                                        std::move(data.triangleIndices));
}

}  // namespace testsupport
