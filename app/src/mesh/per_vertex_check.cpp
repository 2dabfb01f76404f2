/*
 * Checks that a per-vertex value count matches the mesh's vertex count, returning an empty string
 * on a match and a message otherwise.
 */
#include "mesh/per_vertex_check.h"

std::string perVertexMismatch(std::size_t count, const HalfEdgeMesh& mesh) {
  const std::size_t vertexCount = mesh.vertices().size();
  if (count == vertexCount) {
    return {};
  }
  return "Inputs from different meshes: " + std::to_string(count) + " values for " + std::to_string(vertexCount) +
         " vertices.";
}
