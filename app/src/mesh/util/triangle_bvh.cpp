/*
 * Builds a bounding volume hierarchy over a mesh's triangles that answers the same nearest-ray
 * query as a linear scan, with the same rule for ties. The constructor fills order with triangle
 * indices. build then splits ranges of order at the centroid median along the widest axis, and
 * stores each node's box with either its order range (a leaf) or its first child's index.
 * intersect walks the nodes with an explicit stack and skips boxes the ray enters beyond the best
 * hit so far. The tree reflects the mesh's triangles as they were at construction.
 */
#include "mesh/util/triangle_bvh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/common.hpp>

namespace {

// Ranges of four or fewer triangles become leaves.
constexpr std::uint32_t kLeafSize = 4;

}  // namespace

TriangleBvh::TriangleBvh(const HalfEdgeMesh& mesh) : mesh(mesh) {
  const std::size_t count = mesh.triangles().size();
  order.resize(count);
  std::vector<glm::vec3> centroids(count);
  for (std::uint32_t t = 0; t < count; ++t) {
    order[t] = t;
    const auto [p0, p1, p2] = mesh.trianglePositions(mesh.triangle(t));
    centroids[t] = (p0 + p1 + p2) / 3.0f;
  }
  // An empty mesh leaves nodes empty, which intersect reports as no hit.
  if (count == 0) {
    return;
  }
  // The triangle test works in single precision on coordinates of this size: a relative margin far above
  // its rounding error keeps every hit point inside its leaf's box.
  const Box all = boundsOf(0, static_cast<std::uint32_t>(count));
  const glm::vec3 extent = all.max - all.min;
  const float scale = std::max({extent.x, extent.y, extent.z, glm::abs(all.min.x), glm::abs(all.min.y),
                                glm::abs(all.min.z), glm::abs(all.max.x), glm::abs(all.max.y), glm::abs(all.max.z)});
  // With coordinates up to 1000, the margin is 0.1. Adding the smallest normal float keeps it
  // above zero for a degenerate mesh at the origin.
  margin = scale * 1e-4f + std::numeric_limits<float>::min();
  // build reaches nodes only by index, so growth past this reserve leaves nothing it holds
  // invalid.
  nodes.reserve(2 * count / kLeafSize + 1);
  // Slot 0 is the root.
  nodes.resize(1);
  build(0, 0, static_cast<std::uint32_t>(count), centroids);
}

TriangleBvh::Box TriangleBvh::boundsOf(std::uint32_t begin, std::uint32_t end) const {
  // The box starts inverted, so the first point sets both corners.
  Box box{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
  for (std::uint32_t i = begin; i < end; ++i) {
    for (const glm::vec3& p : mesh.trianglePositions(mesh.triangle(order[i]))) {
      box.min = glm::min(box.min, p);
      box.max = glm::max(box.max, p);
    }
  }
  box.min -= glm::vec3(margin);
  box.max += glm::vec3(margin);
  return box;
}

void TriangleBvh::build(std::uint32_t slot, std::uint32_t begin, std::uint32_t end,
                        const std::vector<glm::vec3>& centroids) {
  // The node is written as a leaf first; an inner node has first and count overwritten below.
  nodes[slot] = BvhNode{boundsOf(begin, end), begin, end - begin};
  if (end - begin <= kLeafSize) {
    return;
  }
  // Median split along the longest axis of the centroids.
  glm::vec3 low(std::numeric_limits<float>::max());
  glm::vec3 high(std::numeric_limits<float>::lowest());
  for (std::uint32_t i = begin; i < end; ++i) {
    low = glm::min(low, centroids[order[i]]);
    high = glm::max(high, centroids[order[i]]);
  }
  const glm::vec3 spread = high - low;
  // On equal spreads x wins, then y.
  const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
  const std::uint32_t middle = begin + (end - begin) / 2;
  // nth_element puts the median centroid at middle, with none greater before it and none smaller
  // after it; the order within each half is unspecified. Nine triangles split into 4 and 5.
  std::nth_element(order.begin() + begin, order.begin() + middle, order.begin() + end,
                   [&](std::uint32_t a, std::uint32_t b) { return centroids[a][axis] < centroids[b][axis]; });
  // Children sit next to each other, so one index finds both.
  const auto children = static_cast<std::uint32_t>(nodes.size());
  // resize may reallocate, so nodes[slot] is reached by index afterwards instead of through an
  // earlier reference.
  nodes.resize(nodes.size() + 2);
  nodes[slot].first = children;
  // A count of 0 marks an inner node. Leaves never hit 0, since only ranges above four are split,
  // and their halves are at least two.
  nodes[slot].count = 0;
  build(children, begin, middle, centroids);
  build(children + 1, middle, end, centroids);
}

// Slab test that gives the ray parameter where the ray enters the box, clamped to 0 when the
// origin is inside. t is in units of v, as in rayTriangleParameter.
std::optional<float> TriangleBvh::entry(const Box& box, const glm::vec3& o, const glm::vec3& v) {
  float near = 0.0f;
  float far = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    // A zero direction component can only hit when the origin lies within that slab, and skipping
    // the axis avoids dividing by zero.
    if (v[axis] == 0.0f) {
      if (o[axis] < box.min[axis] || o[axis] > box.max[axis]) {
        return std::nullopt;
      }
      continue;
    }
    float t1 = (box.min[axis] - o[axis]) / v[axis];
    float t2 = (box.max[axis] - o[axis]) / v[axis];
    if (t1 > t2) {
      std::swap(t1, t2);
    }
    near = std::max(near, t1);
    far = std::min(far, t2);
    if (near > far) {
      return std::nullopt;
    }
  }
  return near;
}

std::optional<RayHit> TriangleBvh::intersect(const glm::vec3& o, const glm::vec3& v) const {
  std::optional<RayHit> result;
  if (nodes.empty()) {
    return result;
  }
  // The linear scan keeps the first triangle with the smallest t below the largest float.
  float best = std::numeric_limits<float>::max();
  std::uint32_t bestIndex = std::numeric_limits<std::uint32_t>::max();
  std::vector<std::uint32_t> stack{0};
  stack.reserve(64);
  glm::vec3 hit;
  while (!stack.empty()) {
    const BvhNode& node = nodes[stack.back()];
    stack.pop_back();
    const std::optional<float> near = entry(node.box, o, v);
    // Ties must still be visited: a box entered exactly at best may hold a lower-numbered triangle.
    if (!near || *near > best) {
      continue;
    }
    if (node.count == 0) {
      // The second child is pushed first, so the first child is popped and visited first.
      stack.push_back(node.first + 1);
      stack.push_back(node.first);
      continue;
    }
    for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
      const std::uint32_t index = order[i];
      const Triangle& triangle = mesh.triangle(index);
      const std::optional<float> t = rayTriangleParameter(o, v, mesh, triangle, hit);
      // An equal t replaces the result only for a lower triangle index, which matches the scan's
      // first-in-order result.
      if (t && (*t < best || (result && *t == best && index < bestIndex))) {
        best = *t;
        bestIndex = index;
        result = RayHit{hit, &triangle};
      }
    }
  }
  return result;
}
