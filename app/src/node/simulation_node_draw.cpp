// ImGui controls of a simulation node in the "Params" window. Only draws: what the buttons do is
// play, stop and reset.
#include <imgui.h>

#include "node/input_check.h"
#include "node/simulation_node.h"

// Both calls are made before the results are combined, so a change in the node's own parameters
// never skips drawing the controls.
bool SimulationNode::drawParameters() {
  const bool parametersChanged = Node::drawParameters();
  const bool controlsChanged = drawControls();
  return parametersChanged || controlsChanged;
}

bool SimulationNode::drawControls() {
  bool changed = simulationParams.draw();
  const bool canRun = hasSimulation();
  // While running, only Stop is offered; Play and Reset are disabled when the node has no
  // simulation.
  if (running.load()) {
    if (ImGui::Button("Stop")) {
      stop();
      changed = true;
    }
  } else {
    ImGui::BeginDisabled(!canRun);
    if (ImGui::Button("Play")) {
      play();
      changed = true;
    }
    ImGui::EndDisabled();
  }
  ImGui::SameLine();
  ImGui::BeginDisabled(!canRun);
  if (ImGui::Button("Reset")) {
    reset();
    changed = true;
  }
  ImGui::EndDisabled();
  ImGui::Text("%d elapsed iterations", iterationCount.load());
  // Milliseconds are shown as seconds: 1500 becomes 1.50.
  ImGui::Text("%.2f elapsed seconds", static_cast<double>(elapsedMilliseconds.load()) / 1000.0);
  drawInputProblem(nonFiniteProblem());
  return changed;
}

void SimulationNode::drawSubSteps(int subSteps) {
  // A single sub-step is the normal case and gets no note.
  if (subSteps > 1) {
    ImGui::TextWrapped("%d sub-steps per iteration: one step would be unstable on this mesh.", subSteps);
  }
}
