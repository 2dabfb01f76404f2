// VertexSet: the data of a "vertex selection" pin — a set of merged-vertex indices of one mesh.
#pragma once

#include <cstddef>
#include <unordered_set>

#include "mesh/elements/half_edge_mesh.h"

class VertexSet {
 public:
  // The set borrows the mesh; whoever holds the set keeps the mesh alive (the selection models do).
  explicit VertexSet(const HalfEdgeMesh& mesh) : mesh(mesh) {}

  // Inserts the index when selected is true, erases it otherwise.
  void set(std::size_t index, bool selected);
  bool contains(std::size_t index) const { return vertices.contains(index); }
  std::size_t size() const { return vertices.size(); }
  bool empty() const { return vertices.empty(); }
  void clear() { vertices.clear(); }

  // The indices in the set's own order, which stays the same while the same indices are inserted
  // in the same order.
  auto begin() const { return vertices.begin(); }
  auto end() const { return vertices.end(); }

  const HalfEdgeMesh& mesh;

 private:
  std::unordered_set<std::size_t> vertices;
};
