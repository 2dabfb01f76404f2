/*
 * Draws a node inside the node editor: a tinted header band behind its title, then each input pin
 * and each output pin as a coloured "o" marker beside its name. The band's size comes from the
 * position and size the editor holds for the node id.
 */
#include "panel/node_body.h"

#include <imgui.h>

#include "node/node.h"
#include "node/pin.h"
#include "node_editor/node_editor.h"

namespace ed = norvale::node_editor;

namespace {

ImVec4 toImVec4(const glm::vec4& c) {
  return ImVec4(c.r, c.g, c.b, c.a);
}

void drawPin(const Pin& pin) {
  // The pin kind is cast straight to the editor's enum, so both enums must keep matching values.
  ed::beginPin(static_cast<std::uint64_t>(pin.id), static_cast<ed::PinKind>(pin.kind));
  const ImVec4 marker = toImVec4(pinTypeColor(pin.type));
  if (pin.kind == PinKind::Input) {
    ImGui::TextColored(marker, "o");
    ImGui::SameLine();
    ImGui::TextUnformatted(pin.name.c_str());
  } else {
    ImGui::TextUnformatted(pin.name.c_str());
    ImGui::SameLine();
    ImGui::TextColored(marker, "o");
  }
  ed::endPin();
}

}  // namespace

void drawNodeBody(const Node& node) {
  const int id = node.id;
  const std::string& name = node.name;
  const glm::vec4& color = node.color;
  ed::beginNode(static_cast<std::uint64_t>(id));
  const ImVec2 position = ed::getNodePosition(static_cast<std::uint64_t>(id));
  const ImVec2 size = ed::getNodeSize(static_cast<std::uint64_t>(id));
  const ImVec2 titleSize = ImGui::CalcTextSize(name.c_str(), nullptr, false);
  // At a 13-pixel font the header is 13 + 9.1 = 22.1 pixels tall.
  const ImVec2 headerSize(size.x, titleSize.y + 0.7f * ImGui::GetFontSize());
  // The fill is inset by the border width, with rounding one less than the node's, so it sits
  // inside the border.
  const float inset = ed::getStyle().nodeBorderWidth;
  ImGui::GetWindowDrawList()->AddRectFilled(
      ImVec2(position.x + inset, position.y + inset),
      ImVec2(position.x + headerSize.x - inset, position.y + headerSize.y - inset),
      ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, 0.7f)), ed::getStyle().nodeRounding - 1.0f,
      ImDrawFlags_RoundCornersTop);
  ImGui::TextColored(ImVec4(10 / 255.0f, 10 / 255.0f, 10 / 255.0f, 1.0f), "%s", name.c_str());
  ImGui::Dummy(ImVec2(titleSize.x, 0.0f));

  // Input pins get a zero-size pivot at their left middle; outputs then switch the alignment to
  // the right middle.
  ed::pushStyleVar(ed::StyleVar::PivotSize, ImVec2(0.0f, 0.0f));
  ed::pushStyleVar(ed::StyleVar::PivotAlignment, ImVec2(0.0f, 0.5f));
  for (const Pin& pin : node.inputs) {
    drawPin(pin);
    ImGui::Spacing();
  }
  ed::popStyleVar();
  ed::pushStyleVar(ed::StyleVar::PivotAlignment, ImVec2(1.0f, 0.5f));
  for (const Pin& pin : node.outputs) {
    drawPin(pin);
    ImGui::Spacing();
  }
  // Pops the pivot size and the output alignment together.
  ed::popStyleVar(2);
  ed::endNode();
}
