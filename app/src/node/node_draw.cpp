// ImGui presentation of a node in the "Params" window. Thin: the core never calls it.
#include <imgui.h>

#include "node/node.h"

void Node::drawHeader() {
  const ImVec2 padding = ImGui::GetStyle().WindowPadding;
  const ImVec2 titleSize = ImGui::CalcTextSize(name.c_str());
  // The header is the title's height plus 0.35 of a font size of margin.
  const ImVec2 headerSize(ImGui::GetWindowWidth(), titleSize.y + 0.35f * ImGui::GetFontSize());
  const ImVec2 cursor = ImGui::GetCursorScreenPos();
  // The band reaches past the content area by the window padding on every side, so the color runs
  // to the window edges.
  const ImVec2 topLeft(cursor.x - padding.x, cursor.y - padding.y);
  const ImVec2 bottomRight(cursor.x + headerSize.x + padding.x, cursor.y + headerSize.y + padding.y);
  ImGui::GetWindowDrawList()->AddRectFilled(topLeft, bottomRight,
                                            ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, 0.8f)));
  ImGui::TextColored(ImVec4(0.0f, 0.0f, 0.0f, 1.0f), "%s", name.c_str());
  // Reserves layout space below the title so the widgets that follow start clear of the colored
  // band.
  ImGui::Dummy(ImVec2(headerSize.x, ImGui::GetFontSize()));
}

bool Node::drawParameters() {
  drawHeader();
  ImGui::PushItemWidth(0.6f * ImGui::GetWindowWidth());
  // A node without parameters draws only its header and reports no change; the item width is
  // popped in either case.
  const bool changed = parameters() != nullptr && parameters()->draw();
  ImGui::PopItemWidth();
  return changed;
}
