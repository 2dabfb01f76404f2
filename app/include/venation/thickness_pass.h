// ThicknessPass: assigns vein thickness bottom-up. A leaf gets the newest thickness; an inner node
// gets the n-th root of the sum of its children's thicknesses to the n-th power (n the build-up),
// so a vein thickens as its subtree grows. Depth-first with a stack of its own, since a vein can
// be thousands of nodes deep; the stack and the visited flags are kept between passes.
#pragma once

#include <cstddef>
#include <vector>

#include "venation/vein_graph.h"

class ThicknessPass {
 public:
  // Recomputes every node, starting at node 0 and then at each node not yet reached in index
  // order. Returns the largest thickness assigned (0 for an empty graph).
  float run(VeinGraph& graph, float newestThickness, int buildUp);

 private:
  struct Frame {
    std::size_t node;
    std::size_t nextChild;
  };
  float finish(VeinGraph& graph, std::size_t node, float newestThickness, float exponent) const;

  std::vector<Frame> stack;
  std::vector<char> visited;
};
