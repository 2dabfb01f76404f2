// ImGui panel of the Venation node.
#include <imgui.h>

#include "node/input_check.h"
#include "venation/venation_node.h"

bool VenationNode::drawParameters() {
  drawHeader();
  // Widgets end a label column's width before the panel's edge, scaled with the fonts.
  ImGui::PushItemWidth(-160.0f * ImGui::GetIO().FontGlobalScale);
  const std::uint32_t seed = params.seed();
  const bool parametersChanged = params.draw();
  ImGui::PopItemWidth();
  // The other parameters apply from the next step; a seed only means something from the start.
  if (params.seed() != seed) {
    reset();
  }
  const bool controlsChanged = drawControls();
  drawInputProblem(rootProblem);
  return parametersChanged || controlsChanged;
}
