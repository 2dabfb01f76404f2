#include <imgui.h>

#include "node/input_check.h"

void drawInputProblem(const std::string& text) {
  if (!text.empty()) {
    ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.35f, 1.0f), "%s", text.c_str());
  }
}
