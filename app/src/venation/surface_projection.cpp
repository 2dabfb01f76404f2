#include "venation/surface_projection.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/geometric.hpp>

#include "mesh/util/geometry.h"

SurfacePoint projectOntoSurface(const HalfEdgeMesh& mesh, const glm::vec3& parentPosition, const Triangle& start,
                                const glm::vec3& draft, std::vector<const Triangle*>& visited) {
  // The caller's vector is reused across calls and cleared here. A triangle reached a second time
  // ends the walk, so a cycle in stepTowards cannot loop forever.
  visited.clear();
  const Triangle* current = &start;
  // Walks are a few triangles long, so a linear search beats a hash set here.
  while (const Triangle* closer = stepTowards(mesh, *current, draft)) {
    if (std::find(visited.begin(), visited.end(), closer) != visited.end()) {
      break;
    }
    visited.push_back(closer);
    current = closer;
  }
  assert(current->complete() && "triangle->complete()");
  return {pointInTriangle(mesh, parentPosition, draft, *current), current};
}

namespace {

// A tie keeps the earlier corner, because only a strictly smaller distance replaces it.
glm::vec3 nearestCorner(const std::array<glm::vec3, 3>& corners, const glm::vec3& point) {
  glm::vec3 best = corners[0];
  for (const glm::vec3& corner : corners) {
    if (glm::distance(corner, point) < glm::distance(best, point)) {
      best = corner;
    }
  }
  return best;
}

}  // namespace

// Places the draft point on the triangle. If its projection onto the triangle's plane lies inside,
// the projection is used. Beyond two edges it snaps to the corner those edges share. Beyond one
// edge it uses the crossing found by clampedLineIntersection along the way from the parent's
// projection.
glm::vec3 pointInTriangle(const HalfEdgeMesh& mesh, const glm::vec3& parentPosition, const glm::vec3& draft,
                          const Triangle& triangle) {
  const std::array<glm::vec3, 3> p = mesh.trianglePositions(triangle);
  const glm::vec3 normal = mesh.triangleNormal(triangle, false);
  const float area2 = glm::length(normal);
  // Also catches a NaN length, which fails the comparison.
  if (!(area2 > 0.0f) || !std::isfinite(area2)) {
    // No plane to project into.
    return nearestCorner(p, draft);
  }
  const glm::vec3 n = normal / area2;
  const glm::vec3 planePos = projectToPlane(n, p[0], draft);
  const bool inside0 = isLeftOfEdge(n, p[0], p[1], planePos);
  const bool inside1 = isLeftOfEdge(n, p[1], p[2], planePos);
  const bool inside2 = isLeftOfEdge(n, p[2], p[0], planePos);
  if (inside0 && inside1 && inside2) {
    return planePos;
  }
  // Edges p0p1 and p1p2 meet at p1.
  if (!inside0 && !inside1) {
    return p[1];
  }
  if (!inside1 && !inside2) {
    return p[2];
  }
  if (!inside0 && !inside2) {
    return p[0];
  }
  // Beyond exactly one edge: cross it on the way from the parent.
  const int outside = !inside0 ? 0 : (!inside1 ? 1 : 2);
  const glm::vec3& a = p[outside];
  const glm::vec3& b = p[(outside + 1) % 3];
  // The parent is projected into the same plane, so both ends of the line lie in it.
  const glm::vec3 prevPlanePos = projectToPlane(n, p[0], parentPosition);
  return clampedLineIntersection(n, a, b, prevPlanePos, planePos);
}
