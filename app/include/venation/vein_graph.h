// VeinGraph: the vein network as a forest of nodes on the mesh surface. Nodes are numbered in
// creation order (roots first); every edge runs from a parent to a child created after it, so a
// child's index is always larger than its parent's. Nothing is removed except by clear().
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "mesh/elements/mesh_elements.h"

struct VeinNode {
  glm::vec3 position{0.0f};
  const Triangle* triangle = nullptr;  // the mesh triangle holding the node; never null in a graph
  float thickness = 0.0f;
};

struct VeinEdge {
  std::size_t parent;
  std::size_t child;
};

class VeinGraph {
 public:
  static constexpr std::size_t none = SIZE_MAX;

  // A node without parent (a root) or, with addChild, one below parent. Returns its index.
  std::size_t addRoot(const VeinNode& node);
  std::size_t addChild(std::size_t parent, const VeinNode& node);
  void clear();

  std::size_t size() const { return nodeList.size(); }
  bool empty() const { return nodeList.empty(); }
  const std::vector<VeinNode>& nodes() const { return nodeList; }
  VeinNode& node(std::size_t index) { return nodeList[index]; }
  const VeinNode& node(std::size_t index) const { return nodeList[index]; }
  // Every edge, in the order the children were created.
  const std::vector<VeinEdge>& edges() const { return edgeList; }
  std::size_t parent(std::size_t index) const { return parents[index]; }

  // Children of a node in the order they were added:
  //   for (std::size_t c = graph.firstChild(n); c != VeinGraph::none; c = graph.nextSibling(c))
  std::size_t firstChild(std::size_t index) const { return firstChildren[index]; }
  std::size_t nextSibling(std::size_t index) const { return nextSiblings[index]; }
  bool hasChildren(std::size_t index) const { return firstChildren[index] != none; }

 private:
  std::size_t append(std::size_t parent, const VeinNode& node);

  std::vector<VeinNode> nodeList;
  std::vector<VeinEdge> edgeList;
  std::vector<std::size_t> parents;
  // Children as linked lists through the node arrays: no allocation per node beyond the arrays.
  std::vector<std::size_t> firstChildren;
  std::vector<std::size_t> lastChildren;
  std::vector<std::size_t> nextSiblings;
};
