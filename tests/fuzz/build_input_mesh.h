// What every fuzz target of a petal reader does with arrays it read: complete them and build the
// half-edge mesh, as the Mesh node's "Load" does, where a refusal is an std::invalid_argument.
#pragma once

#include <stdexcept>
#include <utility>

#include "mesh/complete_mesh_data.h"
#include "mesh/elements/half_edge_mesh.h"

namespace fuzz {

// Whether a mesh with triangles was built.
inline bool buildInputMesh(MeshData data) {
  completeMeshData(data);
  try {
    HalfEdgeMesh mesh(std::move(data.positions), std::move(data.normals), std::move(data.uvs),
                      std::move(data.triangleIndices));
    return !mesh.triangles().empty();
  } catch (const std::invalid_argument&) {
    return false;  // refused with a message, as the node shows it
  }
}

}  // namespace fuzz
