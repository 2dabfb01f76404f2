/*
 * Play and Reset stay disabled until the node has a simulation, and Stop replaces Play while it
 * runs; the counters are atomics read with load.
 */
#include "simulation_controls.h"

#include <imgui.h>

#include "node/simulation_node.h"
#include "panel/widgets.h"

void drawSimulationControls(SimulationNode& node) {
  drawGroup(node.simulationParams.group);
  const bool canRun = node.hasSimulation();
  if (node.isRunning()) {
    if (ImGui::Button("Stop")) {
      node.stop();
    }
  } else {
    ImGui::BeginDisabled(!canRun);
    if (ImGui::Button("Play")) {
      node.play();
    }
    ImGui::EndDisabled();
  }
  ImGui::SameLine();
  ImGui::BeginDisabled(!canRun);
  if (ImGui::Button("Reset")) {
    node.reset();
  }
  ImGui::EndDisabled();
  ImGui::Text("%d elapsed iterations", node.iterationCount.load());
  // Milliseconds are shown as seconds: 1500 gives 1.50.
  ImGui::Text("%.2f elapsed seconds", static_cast<double>(node.elapsedMilliseconds.load()) / 1000.0);
  drawInputProblem(node.nonFiniteProblem());
  // The note appears only for more than one sub-step per iteration.
  if (node.hasSimulation() && node.subSteps() > 1) {
    ImGui::TextWrapped("%d sub-steps per iteration: one step would be unstable on this mesh.", node.subSteps());
  }
}
