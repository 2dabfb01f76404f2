// One input of an importer's fuzz target: read the bytes as a file of the format through the importer
// and, when that succeeds, complete the arrays and build the half-edge mesh, as the Mesh node's "Load"
// does. A failure must be a message or an std::invalid_argument, never a crash.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "mesh/complete_mesh_data.h"
#include "mesh/elements/half_edge_mesh.h"
#include "mesh/mesh_import.h"

namespace fuzz {

// Whether a mesh was built; throws only when the result breaks what importMeshBytes promises.
inline bool loadImportInput(std::string_view bytes, MeshFormat format) {
  MeshData data;
  if (!importMeshBytes(bytes, format, data).empty()) {
    if (!data.positions.empty() || !data.triangleIndices.empty()) {
      throw std::logic_error("a failed import left data behind");
    }
    return false;
  }
  completeMeshData(data);
  try {
    HalfEdgeMesh mesh(std::move(data.positions), std::move(data.normals), std::move(data.uvs),
                      std::move(data.triangleIndices));
    return !mesh.triangles().empty();
  } catch (const std::invalid_argument&) {
    return false;
  }
}

}  // namespace fuzz
