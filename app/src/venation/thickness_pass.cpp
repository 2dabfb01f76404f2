/*
 * Computes vein thickness from the tips inward with an iterative post-order walk over every tree,
 * using an explicit stack. A node with no children gets the newest thickness. A node with one
 * child copies that child's value. A node with several children gets the exponent-th root of the
 * sum of their thicknesses raised to the exponent. The largest value found is returned.
 */
#include "venation/thickness_pass.h"

#include <algorithm>
#include <cmath>

float ThicknessPass::run(VeinGraph& graph, float newestThickness, int buildUp) {
  // A buildUp below 1 counts as 1, where a parent is simply the sum of its children.
  const float exponent = static_cast<float>(std::max(buildUp, 1));
  float largest = 0.0f;
  // visited is reset on each run, and the stack member is reused to avoid allocations.
  visited.assign(graph.size(), 0);
  for (std::size_t start = 0; start < graph.size(); ++start) {
    if (visited[start]) {
      continue;
    }
    visited[start] = 1;
    stack.push_back({start, graph.firstChild(start)});
    while (!stack.empty()) {
      Frame& top = stack.back();
      // A node is finished only after all its children are, so their thickness is written before
      // it is read.
      if (top.nextChild == VeinGraph::none) {
        largest = std::max(largest, finish(graph, top.node, newestThickness, exponent));
        stack.pop_back();
        continue;
      }
      const std::size_t child = top.nextChild;
      // top is not used after the push below, which may reallocate the stack.
      top.nextChild = graph.nextSibling(child);
      if (!visited[child]) {
        visited[child] = 1;
        stack.push_back({child, graph.firstChild(child)});
      }
    }
  }
  return largest;
}

// For example, with exponent 2 and children of thickness 3 and 4, the parent gets sqrt(9 + 16) =
// 5.
float ThicknessPass::finish(VeinGraph& graph, std::size_t node, float newestThickness, float exponent) const {
  float thickness = newestThickness;
  const std::size_t first = graph.firstChild(node);
  if (first != VeinGraph::none && graph.nextSibling(first) == VeinGraph::none) {
    // The root of one power is the child's thickness itself; taken as it is, so a plain vein
    // keeps one thickness instead of rounding noise that would stretch the colour scale.
    thickness = graph.node(first).thickness;
  } else if (first != VeinGraph::none) {
    float sum = 0.0f;
    for (std::size_t c = graph.firstChild(node); c != VeinGraph::none; c = graph.nextSibling(c)) {
      sum += std::pow(graph.node(c).thickness, exponent);
    }
    thickness = std::pow(sum, 1.0f / exponent);
  }
  graph.node(node).thickness = thickness;
  return thickness;
}
