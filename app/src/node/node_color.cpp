/*
 * Maps each node category to the header color of its nodes, given as 0–255 channel bytes and
 * converted by colorFromBytes.
 */
#include "node/node_color.h"

#include "node/color.h"

glm::vec4 nodeColor(NodeCategory category) {
  switch (category) {
    case NodeCategory::Mesh:
      // Mesh, Selection, Venation, Values and Colours use the same bytes as the matching pin types
      // in pinTypeColor.
      return colorFromBytes(170, 170, 170);
    case NodeCategory::Diffusion:
      return colorFromBytes(110, 146, 184);
    case NodeCategory::ReactionDiffusion:
      return colorFromBytes(110, 93, 148);
    case NodeCategory::Venation:
      return colorFromBytes(194, 161, 76);
    case NodeCategory::Selection:
      return colorFromBytes(73, 171, 119);
    case NodeCategory::Values:
      return colorFromBytes(86, 108, 186);
    case NodeCategory::Colours:
      return colorFromBytes(161, 95, 120);
  }
  // Reached only for a value outside the listed enumerators, such as one cast from an integer.
  return colorFromBytes(60, 60, 60);
}
