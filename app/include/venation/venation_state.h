// VenationState: all a Venation model's run depends on at a step boundary, in plain numbers (indices
// instead of element pointers), and its form in a project: named arrays of floats that hold every
// value exactly, so that a reopened run continues bit for bit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "mesh/elements/half_edge_mesh.h"
#include "node/kept_run.h"

struct VenationState {
  static constexpr std::uint32_t kNoParent = 0xFFFFFFFFu;

  struct VeinNodeState {
    glm::vec3 position{0.0f};
    std::uint32_t triangle = 0;
    float thickness = 0.0f;
    std::uint32_t parent = kNoParent;  // an earlier node, or kNoParent for a root
  };
  struct SourceState {
    glm::vec3 position{0.0f};
    std::uint32_t triangle = 0;
    std::uint32_t closestNode = 0;
    float closestDistance = 0.0f;
  };

  std::vector<VeinNodeState> nodes;            // in the order they grew
  std::vector<SourceState> sources;            // by triangle, each triangle's in insertion order
  std::vector<std::uint32_t> included;         // triangles in the order the region took them
  std::vector<std::uint32_t> freshlyIncluded;  // those of the latest widening
  std::vector<std::uint32_t> newest;           // nodes of the latest step
  std::uint32_t steps = 0;
  float largestThickness = 0.0f;
  std::uint32_t engine = 1;  // the generator's state, in [1, 2147483646]
  std::uint32_t skipped = 0;
  std::uint32_t lastFailures = 0;
};

// The names of the arrays a project keeps, in the order it stores them.
std::vector<std::string> venationArrayNames();
// The state as those arrays.
KeptRun::Arrays venationArrays(const VenationState& state);
// The state back from the arrays, checked against the mesh it is to grow on: nothing, and `problem`
// says what is wrong, for arrays that are damaged or name triangles, nodes or values that cannot be.
std::optional<VenationState> venationStateFrom(const KeptRun::Arrays& arrays, const HalfEdgeMesh& mesh,
                                               std::string& problem);
