// ImGui panel of the Mesh node; the loading rules live in mesh_node.cpp.
#include <imgui.h>
#include <imgui_stdlib.h>

#include "mesh/mesh_node.h"

// Returns whether anything changed this frame; picking a preset only sets selectedPreset, and
// update starts its load.
bool MeshNode::drawParameters() {
  bool changed = Node::drawParameters();
  if (ImGui::BeginCombo("model", presetLabels[static_cast<std::size_t>(selectedPreset)])) {
    for (int i = 0; i < static_cast<int>(presetLabels.size()); ++i) {
      const bool isSelected = i == selectedPreset;
      if (ImGui::Selectable(presetLabels[static_cast<std::size_t>(i)], isSelected)) {
        selectedPreset = i;
        changed = true;
      }
      if (isSelected) {
        ImGui::SetItemDefaultFocus();
      }
    }
    ImGui::EndCombo();
  }
  ImGui::Dummy(ImVec2(10.0f, 0.0f));
  // Each widget is called before the `|| changed`, so an earlier true cannot skip drawing it.
  changed = ImGui::Checkbox("use custom", &useCustom) || changed;
  ImGui::BeginDisabled(!useCustom);
  changed = ImGui::InputText("path", &customPath) || changed;
  // Inside the disabled block, so Load works only with use custom on.
  if (ImGui::Button("Load")) {
    requestLoad();
    changed = true;
  }
  ImGui::EndDisabled();
  // The bar and the Cancel button appear only while a background load runs.
  if (const std::optional<LoadProgress> progress = loadProgress()) {
    ImGui::ProgressBar(progress->fraction, ImVec2(-FLT_MIN, 0.0f), progress->phase);
    if (ImGui::Button("Cancel")) {
      cancelLoad();
      changed = true;
    }
  }
  if (const std::optional<std::string> text = statusText(StatusMessage::Clock::now())) {
    ImGui::TextUnformatted(text->c_str());
  }
  return changed;
}
