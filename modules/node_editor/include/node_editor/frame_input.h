// The input of one frame as the canvas sees it: what the GUI layer reads from Dear ImGui, and what
// tests write by hand to drive the editor without a window.
#pragma once

#include <array>

#include "node_editor/geometry.h"

namespace norvale::node_editor {

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

struct ButtonInput {
  bool down = false;      // held during this frame
  bool pressed = false;   // went down in this frame
  bool released = false;  // went up in this frame
};

struct FrameInput {
  Rect canvas;                           // the canvas on screen, in pixels
  Vec2 mouse;                            // cursor on screen, in pixels
  bool hovered = true;                   // the cursor is over the canvas and no other GUI element takes it
  std::array<ButtonInput, 3> buttons{};  // indexed by MouseButton
  float wheel = 0.0f;                    // wheel notches this frame, positive away from the user
  bool deletePressed = false;
  bool ctrl = false;               // toggles a node in or out of the selection on click
  float deltaTime = 1.0f / 60.0f;  // seconds since the previous frame
  float dragThreshold = 6.0f;      // pixels the cursor travels before a press becomes a drag

  const ButtonInput& button(MouseButton b) const { return buttons[static_cast<int>(b)]; }
  ButtonInput& button(MouseButton b) { return buttons[static_cast<int>(b)]; }
};

}  // namespace norvale::node_editor
