// The drawing layer's bookkeeping for one canvas frame: where the canvas is, which vertices of the
// window's draw list are in canvas units, and the node and pin being drawn.
#pragma once

#include <imgui.h>

#include <utility>
#include <vector>

#include "node_editor/node_editor.h"

namespace norvale::node_editor {

struct EditorContext::Canvas {
  bool active = false;     // between begin and end
  bool suspended = false;  // between suspend and resume: ImGui works in screen space
  ImDrawList* drawList = nullptr;
  ImDrawListSplitter splitter;
  Rect screenRect;
  ImVec4 screenClip;  // the canvas on screen, clipped by the window
  int firstCommand = 0;
  int rangeStart = 0;                             // first vertex of the open canvas-space range
  std::vector<std::pair<int, int>> canvasRanges;  // vertex ranges in canvas units, mapped at end()
  Vec2 lastMouse;                                 // the last valid cursor position on screen
  ImVec2 screenMouse;                             // ImGui's cursor position, restored when leaving canvas units

  NodeId node;
  Vec2 nodePosition;
  int nodeFirstVertex = 0;
  PinId pin;
  PinKind pinKind = PinKind::Input;
};

}  // namespace norvale::node_editor
