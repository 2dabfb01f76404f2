// ImGui panel of the Multiply node.
#include "node/input_check.h"
#include "transform/multiply_node.h"

bool MultiplyNode::drawParameters() {
  const bool changed = Node::drawParameters();
  drawInputProblem(inputProblem);
  return changed;
}
