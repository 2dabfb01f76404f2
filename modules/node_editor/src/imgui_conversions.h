// Conversions between the canvas's plain types and Dear ImGui's.
#pragma once

#include <imgui.h>

#include "node_editor/geometry.h"

namespace norvale::node_editor {

inline ImVec2 toIm(Vec2 v) {
  return ImVec2(v.x, v.y);
}
inline Vec2 fromIm(const ImVec2& v) {
  return Vec2{v.x, v.y};
}
inline Color fromIm(const ImVec4& c) {
  return Color{c.x, c.y, c.z, c.w};
}
inline ImU32 toU32(const Color& c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

}  // namespace norvale::node_editor
