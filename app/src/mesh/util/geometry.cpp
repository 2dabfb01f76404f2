/*
 * Walks, projects and casts rays on a half-edge mesh, using the sign of a cross product against a
 * triangle normal as the inside test. stepTowards moves one triangle towards a point, across an
 * edge the point lies outside. clampedLineIntersection clips a line to one triangle side.
 * intersectRay scans every triangle for the nearest hit at a t of zero or more.
 */
#include "mesh/util/geometry.h"

#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

// Returns nullptr both when the projected point is on or inside every edge and when no edge it
// lies outside has an opposite half-edge.
const Triangle* stepTowards(const HalfEdgeMesh& mesh, const Triangle& triangle, const glm::vec3& point) {
  assert(triangle.complete() && "triangle.complete()");
  const std::array<glm::vec3, 3> p = mesh.trianglePositions(triangle);
  const glm::vec3 n = mesh.triangleNormal(triangle, true);
  const glm::vec3 planePos = projectToPlane(n, p[0], point);
  const HalfEdge* edge = triangle.halfEdge;
  // Edge k is paired with p[k] and p[(k+1)%3], which relies on trianglePositions following the
  // half-edge order from triangle.halfEdge.
  for (int k = 0; k < 3; ++k, edge = edge->next) {
    if (!isLeftOfEdge(n, p[k], p[(k + 1) % 3], planePos) && edge->opposite != nullptr) {
      return edge->opposite->triangle;
    }
  }
  return nullptr;
}

// Moves x along n by its signed distance to the plane through q. n must be unit length for the
// result to lie on the plane.
glm::vec3 projectToPlane(const glm::vec3& n, const glm::vec3& q, const glm::vec3& x) {
  return x + glm::dot(q - x, n) * n;
}

bool isLeftOfEdge(const glm::vec3& n, const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
  // Points on the edge count as left, so a point on an edge shared by two triangles is inside
  // both.
  return glm::dot(n, glm::cross(b - a, p - a)) >= 0.0f;
}

float rayPlaneParameter(const glm::vec3& o, const glm::vec3& v, const glm::vec3& q, const glm::vec3& n) {
  // The result is in units of v. A zero dot(v, n) would give an infinite or NaN t, which is why
  // callers test isParallel first.
  return glm::dot(q - o, n) / glm::dot(v, n);
}

bool isParallel(const glm::vec3& u, const glm::vec3& w) {
  // The threshold is absolute, so the result depends on the vectors' lengths as well as on their
  // angle.
  return std::abs(static_cast<double>(glm::dot(u, w))) < 1e-8;
}

glm::vec3 clampedLineIntersection(const glm::vec3& n, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                  const glm::vec3& d) {
  if (c == d) {
    // No direction to follow: the point of the segment nearest c.
    const glm::vec3 ab = b - a;
    const float abLength2 = glm::dot(ab, ab);
    return abLength2 > 0.0f ? a + glm::clamp(glm::dot(c - a, ab) / abLength2, 0.0f, 1.0f) * ab : a;
  }
  // sideN is normal to the plane that holds side ab and n, and the line is cut against that plane.
  const glm::vec3 sideN = glm::cross(n, b - a);
  const glm::vec3 line = glm::normalize(d - c);
  if (isParallel(sideN, line)) {
    // A line running along the side gives the endpoint it points towards.
    return glm::dot(b - a, line) > 0.0f ? b : a;
  }
  const float t = rayPlaneParameter(c, line, a, sideN);
  const glm::vec3 intersection = c + t * line;
  // s is the distance from a along ab: past |ab| it clamps to b, and below zero to a.
  const float s = glm::dot(intersection - a, glm::normalize(b - a));
  if (glm::distance(a, b) < s) {
    return b;
  }
  if (s < 0.0f) {
    return a;
  }
  return intersection;
}

std::optional<float> rayTriangleParameter(const glm::vec3& o, const glm::vec3& v, const HalfEdgeMesh& mesh,
                                          const Triangle& triangle, glm::vec3& hit) {
  const auto [p0, p1, p2] = mesh.trianglePositions(triangle);
  const glm::vec3 normal = glm::cross(p1 - p0, p2 - p0);
  if (isParallel(v, normal)) {
    return std::nullopt;
  }
  const float t = rayPlaneParameter(o, v, p0, normal);
  if (t < 0.0f) {
    return std::nullopt;
  }
  hit = o + t * v;
  if (isLeftOfEdge(normal, p0, p1, hit) && isLeftOfEdge(normal, p1, p2, hit) && isLeftOfEdge(normal, p2, p0, hit)) {
    return t;
  }
  return std::nullopt;
}

std::optional<RayHit> intersectRay(const glm::vec3& o, const glm::vec3& v, const HalfEdgeMesh& mesh) {
  float best = std::numeric_limits<float>::max();
  std::optional<RayHit> result;
  glm::vec3 hit;
  for (const Triangle& triangle : mesh.triangles()) {
    const std::optional<float> t = rayTriangleParameter(o, v, mesh, triangle, hit);
    if (t && *t < best) {
      best = *t;
      result = RayHit{hit, &triangle};
    }
  }
  return result;
}
