// ImGui panel of the Colored mesh node; the saving rules live in colored_mesh_node.cpp.
#include <imgui.h>
#include <imgui_stdlib.h>

#include "output/colored_mesh_node.h"

bool ColoredMeshNode::drawParameters() {
  bool changed = Node::drawParameters();  // no parameter set: nothing to recompute
  changed = ImGui::InputText("path", &path) || changed;
  ImGui::BeginDisabled(!coloredDrawable || path.empty());
  if (ImGui::Button("Save")) {
    save();
    changed = true;
  }
  ImGui::EndDisabled();
  drawRefusal();
  status.draw();
  return changed;
}
