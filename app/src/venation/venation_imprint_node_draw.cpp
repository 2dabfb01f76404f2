// ImGui panel of the Venation imprint node.
#include "node/input_check.h"
#include "venation/venation_imprint_node.h"

bool VenationImprintNode::drawParameters() {
  const bool changed = Node::drawParameters();
  if (changed) {
    applyParameterEdit();
  }
  drawInputProblem(inputProblem);
  return changed;
}
