// ImGui part of the output nodes' panels: path, Save, refusal and status.
#include <imgui.h>
#include <imgui_stdlib.h>

#include "output/mesh_colors_output_node.h"

bool MeshColorsOutputNode::drawPathAndSave(bool canSave) {
  bool changed = ImGui::InputText("path", &path);
  ImGui::BeginDisabled(!coloredDrawable || path.empty() || !canSave);
  if (ImGui::Button("Save")) {
    saveFromPanel();
    changed = true;
  }
  ImGui::EndDisabled();
  drawRefusal();
  status.draw();
  return changed;
}
