// Source: an attraction point of vein growth. It pulls the vein node nearest to it while its
// triangle is included in the growth region, and disappears once a vein comes close.
#pragma once

#include <cstddef>
#include <limits>

#include <glm/vec3.hpp>

#include "mesh/elements/mesh_elements.h"

struct Source {
  glm::vec3 position{0.0f};
  const Triangle* triangle = nullptr;  // the triangle the point lies in
  // Nearest among the nodes compared so far; a source compared with none pulls node 0.
  std::size_t closestNode = 0;
  float closestDistance = std::numeric_limits<float>::max();
};

// One line of the drawn network: from a parent's position to its new child's.
struct VeinSegment {
  glm::vec3 start{0.0f};
  glm::vec3 end{0.0f};
};
