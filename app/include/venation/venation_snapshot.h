// VenationSnapshot: the vein network as of one step boundary, copied out of a growing Venation for
// the drawable and the imprint, so they never read what the growth step is writing.
#pragma once

#include <cstddef>
#include <vector>

#include "venation/vein_graph.h"

struct VenationSnapshot {
  std::vector<VeinNode> nodes;  // by node index
  std::vector<VeinEdge> edges;  // in the order the children were created
  float minThickness = 0.0f;    // "thickness of newest" at the time of the copy
  float maxThickness = 0.0f;    // largest thickness assigned since construction or reset
  std::size_t sourceCount = 0;  // sources still alive
  int stepCount = 0;
};
