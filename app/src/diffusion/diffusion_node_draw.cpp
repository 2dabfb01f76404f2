/*
 * Draws the shared simulation parameters, then the sub-step count when a model exists and any
 * input problem, and reports whether a parameter changed.
 */
#include "diffusion/diffusion_node.h"
#include "node/input_check.h"

bool DiffusionNode::drawParameters() {
  const bool changed = SimulationNode::drawParameters();
  if (model) {
    drawSubSteps(model->subSteps());
  }
  drawInputProblem(inputProblem);
  return changed;
}
