// TriangleBvh: a bounding-volume hierarchy over the triangles of one mesh, so that picking with a ray
// costs a few dozen triangle tests instead of one per triangle. It answers exactly what the linear
// intersectRay answers — the same triangle test, the nearest hit, ties to the lower triangle index —
// and only skips triangles whose (slightly enlarged) boxes the ray cannot reach before the best hit.
//
//   TriangleBvh bvh(mesh);                       // once per mesh, O(n log n)
//   std::optional<RayHit> hit = bvh.intersect(origin, direction);
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "mesh/elements/half_edge_mesh.h"
#include "mesh/util/geometry.h"

class TriangleBvh {
 public:
  // Borrows mesh, which must outlive the hierarchy.
  explicit TriangleBvh(const HalfEdgeMesh& mesh);

  // As intersectRay(o, v, mesh).
  std::optional<RayHit> intersect(const glm::vec3& o, const glm::vec3& v) const;

  std::size_t nodeCount() const { return nodes.size(); }

 private:
  struct Box {
    glm::vec3 min;
    glm::vec3 max;
  };
  // A leaf holds count triangles of order starting at first; an inner node has count 0 and its
  // children at first and first + 1.
  struct BvhNode {
    Box box;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };

  // Fills nodes[slot] with the triangles order[begin, end) and, above the leaf size, its subtrees.
  void build(std::uint32_t slot, std::uint32_t begin, std::uint32_t end, const std::vector<glm::vec3>& centroids);
  Box boundsOf(std::uint32_t begin, std::uint32_t end) const;
  // Ray parameter at which the ray enters box (0 when it starts inside), or empty when it misses.
  static std::optional<float> entry(const Box& box, const glm::vec3& o, const glm::vec3& v);

  const HalfEdgeMesh& mesh;
  std::vector<std::uint32_t> order;  // triangle indices, grouped by leaf
  std::vector<BvhNode> nodes;        // nodes[0] is the root
  float margin = 0.0f;               // boxes grow by this much so rounding never hides a hit
};
