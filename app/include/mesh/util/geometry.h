// Surface walking and picking over a HalfEdgeMesh: a breadth-first flood over triangles, one step of a
// walk towards a point, ray picking, and the plane and edge tests they are built from. No state.
#pragma once

#include <cassert>
#include <cstddef>
#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

#include <glm/vec3.hpp>

#include "mesh/elements/half_edge_mesh.h"

// Visits triangles breadth-first through shared vertices (ties in triangle order), each at most once,
// starting at start. visitor(const Triangle*) returns whether the flood goes on from that triangle.
// Allocates a visited flag per triangle and a queue per call.
template <class Visitor>
void floodTriangles(const HalfEdgeMesh& mesh, const Triangle& start, Visitor&& visitor);

// One step of a walk across the surface towards point: the neighbour across the first edge (in corner
// order) that point, projected into the triangle's plane, lies outside of; null when it lies inside or
// only beyond border edges. Callers stop at null and keep their own visited set against oscillation.
const Triangle* stepTowards(const HalfEdgeMesh& mesh, const Triangle& triangle, const glm::vec3& point);

// x moved along the unit normal n into the plane through q.
glm::vec3 projectToPlane(const glm::vec3& n, const glm::vec3& q, const glm::vec3& x);

// Whether p lies to the left of edge a->b seen along n, or on the edge line.
bool isLeftOfEdge(const glm::vec3& n, const glm::vec3& a, const glm::vec3& b, const glm::vec3& p);

// t at which o + t v meets the plane through q with normal n; rule out isParallel(v, n) first.
float rayPlaneParameter(const glm::vec3& o, const glm::vec3& v, const glm::vec3& q, const glm::vec3& n);

// |dot(u, w)| < 1e-8: a direction u lies within a plane of normal w.
bool isParallel(const glm::vec3& u, const glm::vec3& w);

// Where the line through c and d crosses segment a-b (both in the plane of normal n), clamped to the
// segment; an end point when the line runs parallel to the segment, the point of the segment nearest
// c when c equals d, and a when a equals b.
glm::vec3 clampedLineIntersection(const glm::vec3& n, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                  const glm::vec3& d);

struct RayHit {
  glm::vec3 point;
  const Triangle* triangle;
};

// The ray parameter t >= 0 at which o + t v hits triangle (front or back face, edges included), with hit
// set to o + t v; empty on a miss. The one triangle test every picker shares, so they agree bit for bit.
std::optional<float> rayTriangleParameter(const glm::vec3& o, const glm::vec3& v, const HalfEdgeMesh& mesh,
                                          const Triangle& triangle, glm::vec3& hit);

// Nearest triangle hit by o + t v with t >= 0, front or back face; ties keep the earlier triangle.
// A linear scan over all triangles.
std::optional<RayHit> intersectRay(const glm::vec3& o, const glm::vec3& v, const HalfEdgeMesh& mesh);

template <class Visitor>
void floodTriangles(const HalfEdgeMesh& mesh, const Triangle& start, Visitor&& visitor) {
  // A triangle kept from an older mesh (a stale pick) would index past this one's triangles.
  const std::vector<Triangle>& triangles = mesh.triangles();
  if (!(&start >= triangles.data() && &start < triangles.data() + triangles.size())) {
    throw std::invalid_argument("floodTriangles: the start triangle belongs to another mesh");
  }
  std::vector<bool> explored(triangles.size(), false);
  std::deque<const Triangle*> toProcess{&start};
  std::vector<const Triangle*> adjacent;
  explored[mesh.triangleIndex(start)] = true;
  while (!toProcess.empty()) {
    const Triangle* current = toProcess.front();
    toProcess.pop_front();
    assert(current && "current");
    if (!visitor(current)) {
      continue;
    }
    mesh.adjacentTriangles(*current, adjacent);
    for (const Triangle* next : adjacent) {
      const std::size_t index = mesh.triangleIndex(*next);
      if (!explored[index]) {
        explored[index] = true;
        toProcess.push_back(next);
      }
    }
  }
}
