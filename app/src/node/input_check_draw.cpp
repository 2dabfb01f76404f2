#include <imgui.h>

#include "node/input_check.h"

void drawInputProblem(const std::string& text) {
  if (!text.empty()) {
    // Wrapped: a reason can be longer than the panel is wide.
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.45f, 0.35f, 1.0f));
    ImGui::TextWrapped("%s", text.c_str());
    ImGui::PopStyleColor();
  }
}
