// ImGui panel of the Color texture node; the saving rules live in texture_exporter.cpp.
#include <imgui.h>

#include <string>

#include "output/color_texture_node.h"
#include "texture_program/seam_padding.h"

namespace {

// Labels a square size: 512 gives "512 x 512".
std::string sizeLabel(std::int32_t size) {
  return std::to_string(size) + " x " + std::to_string(size);
}

}  // namespace

// Returns true when size, padding or path changed or Save was pressed.
bool ColorTextureNode::drawParameters() {
  bool changed = Node::drawParameters();  // no parameter set
  if (ImGui::BeginCombo("size", sizeLabel(size).c_str())) {
    for (const std::int32_t offered : sizes) {
      const bool isSelected = offered == size;
      if (ImGui::Selectable(sizeLabel(offered).c_str(), isSelected)) {
        size = offered;
        changed = true;
      }
      if (isSelected) {
        ImGui::SetItemDefaultFocus();
      }
    }
    ImGui::EndCombo();
  }
  // The slider is called before changed in the ||, so it is drawn every frame whatever the size
  // combo reported.
  changed = ImGui::SliderInt("padding", &padding, 0, kMaxSeamPadding, "%d", ImGuiSliderFlags_AlwaysClamp) || changed;
  // Save stays disabled while a save is still running.
  return drawPathAndSave(!isSaving()) || changed;
}
