// Placing a new vein node on the surface: walk from the parent's triangle towards the draft
// position, then put the node inside (or on the border of) the triangle where the walk ends.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "mesh/elements/half_edge_mesh.h"

struct SurfacePoint {
  glm::vec3 position;
  const Triangle* triangle;
};

// Walks with stepTowards from `start` towards `draft` until the walk ends or would revisit a
// triangle, then places the point with pointInTriangle. `visited` is scratch space of the
// caller's, so the growth step allocates nothing.
SurfacePoint projectOntoSurface(const HalfEdgeMesh& mesh, const glm::vec3& parentPosition, const Triangle& start,
                                const glm::vec3& draft, std::vector<const Triangle*>& visited);

// The point of `triangle` for `draft`: its projection into the triangle's plane when that lies
// inside or on an edge; beyond one edge, where the line from the parent's projection through the
// draft's crosses that edge (clamped to the edge); beyond two edges, the corner between them. A
// triangle of zero area gives the corner nearest the draft, so no position is ever NaN.
glm::vec3 pointInTriangle(const HalfEdgeMesh& mesh, const glm::vec3& parentPosition, const glm::vec3& draft,
                          const Triangle& triangle);
