// KeptRun: a simulation's run as a project keeps it, so that the reopened node shows the same state
// and Play continues from it as if the program had never closed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct KeptRun {
  using Arrays = std::vector<std::pair<std::string, std::vector<float>>>;

  // Iterations taken when the state was copied.
  int iterations = 0;
  // The model's state at that boundary: named arrays in the order the node names them
  // (SimulationNode::keptArrayNames), of one value per mesh vertex...
  Arrays arrays;
  // ...unless the run names the vertex count of its mesh here, and its arrays are of any length.
  std::optional<std::size_t> meshVertices;

  // Whether the run belongs to a mesh of `vertices`: a run of another mesh (the mesh changed before the
  // node took the run) cannot continue on it.
  bool fits(std::size_t vertices) const {
    if (meshVertices) {
      return *meshVertices == vertices;
    }
    for (const auto& [name, values] : arrays) {
      if (values.size() != vertices) {
        return false;
      }
    }
    return true;
  }
};
