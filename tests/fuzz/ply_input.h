// One input of the PLY fuzz target, shared with the test that replays the saved crash files: parse the
// bytes as a PLY file and, when that succeeds, complete the arrays and build the half-edge mesh, as the
// Mesh node's "Load" does. A failure must be a status or an std::invalid_argument, never a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "fuzz/build_input_mesh.h"
#include "mesh/ply.h"

namespace fuzz {

// Whether a mesh was built; throws only when the result breaks what parsePly promises.
inline bool loadPlyInput(std::string_view bytes) {
  MeshData data;
  if (parsePly(bytes, data) != kPlyOk) {
    if (!data.positions.empty() || !data.triangleIndices.empty()) {
      throw std::logic_error("a failed parse left data behind");
    }
    return false;
  }
  return buildInputMesh(std::move(data));
}

}  // namespace fuzz
