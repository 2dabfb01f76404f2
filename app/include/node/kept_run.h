// KeptRun: a simulation's run as a project keeps it, so that the reopened node shows the same state
// and Play continues from it as if the program had never closed.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

struct KeptRun {
  // Iterations taken when the state was copied.
  int iterations = 0;
  // The model's state at that boundary: named arrays of one value per mesh vertex, in the order the
  // node names them (SimulationNode::keptArrayNames).
  std::vector<std::pair<std::string, std::vector<float>>> arrays;

  // Whether every array holds one value per vertex of a mesh of `vertices`: a run of another mesh (the
  // mesh changed before the node took the run) cannot continue on it.
  bool fits(std::size_t vertices) const {
    for (const auto& [name, values] : arrays) {
      if (values.size() != vertices) {
        return false;
      }
    }
    return true;
  }
};
