// A window-input source without a window: tests set the pointer state and publish events
// by hand, the way WindowInput would from GLFW's callbacks.
#pragma once

#include <array>

#include "window/input_source.h"

class FakeWindowInput final : public IWindowInput {
 public:
  Subject<WindowResizeEvent>& windowResize() override { return windowResize_; }
  Subject<FramebufferResizeEvent>& framebufferResize() override { return framebufferResize_; }
  Subject<CursorMoveEvent>& cursorMove() override { return cursorMove_; }
  Subject<ScrollEvent>& scroll() override { return scroll_; }

  int getMouseButton(int button) const override { return buttons.at(button); }
  glm::vec2 getCursorPosition() const override { return cursorPosition; }
  glm::vec2 getCursorDelta() const override { return cursorDelta; }
  glm::vec2 getContentScale() const override { return contentScale; }

  // Moves the cursor and publishes the move, delta included.
  void moveCursor(glm::vec2 to) {
    cursorDelta = to - cursorPosition;
    cursorPosition = to;
    cursorMove_.notify(CursorMoveEvent{to});
  }
  void scrollBy(float x, float y) { scroll_.notify(ScrollEvent{x, y}); }
  void resize(int width, int height) { windowResize_.notify(WindowResizeEvent{width, height}); }

  std::array<int, 3> buttons{kButtonReleased, kButtonReleased, kButtonReleased};
  glm::vec2 cursorPosition{0.0f};
  glm::vec2 cursorDelta{0.0f};
  glm::vec2 contentScale{1.0f};

 private:
  Subject<WindowResizeEvent> windowResize_;
  Subject<FramebufferResizeEvent> framebufferResize_;
  Subject<CursorMoveEvent> cursorMove_;
  Subject<ScrollEvent> scroll_;
};
