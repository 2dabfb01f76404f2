// One input of an importer's fuzz target: read the bytes as a file of the format through the importer
// and, when that succeeds, complete the arrays and build the half-edge mesh, as the Mesh node's "Load"
// does. A failure must be a message or an std::invalid_argument, never a crash.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz/build_input_mesh.h"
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
  return buildInputMesh(std::move(data));
}

}  // namespace fuzz
