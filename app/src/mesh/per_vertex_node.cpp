/*
 * Keeps the mismatch text for drawRefusal and returns whether the count fits.
 */
#include "mesh/per_vertex_node.h"

#include "mesh/per_vertex_check.h"

bool PerVertexNode::fitsMesh(std::size_t count, const Mesh& mesh) {
  refusalText = perVertexMismatch(count, mesh.elements);
  return refusalText.empty();
}
