// ImGui panel of the Colored mesh node; the saving rules live in colored_mesh_node.cpp.
#include "output/colored_mesh_node.h"

bool ColoredMeshNode::drawParameters() {
  const bool changed = Node::drawParameters();  // no parameter set: nothing to recompute
  return drawPathAndSave(true) || changed;
}
