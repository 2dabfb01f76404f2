// Window input that never changes, for a run without a window: the Paint nodes a project holds keep
// and publish their weights, and nothing ever paints.
#pragma once

#include "window/input_source.h"

class StillInput final : public IWindowInput {
 public:
  Subject<WindowResizeEvent>& windowResize() override { return windowResize_; }
  Subject<FramebufferResizeEvent>& framebufferResize() override { return framebufferResize_; }
  Subject<CursorMoveEvent>& cursorMove() override { return cursorMove_; }
  Subject<ScrollEvent>& scroll() override { return scroll_; }
  int getMouseButton(int /*button*/) const override { return kButtonReleased; }
  glm::vec2 getCursorPosition() const override { return glm::vec2(0.0f); }
  glm::vec2 getCursorDelta() const override { return glm::vec2(0.0f); }
  glm::vec2 getContentScale() const override { return glm::vec2(1.0f); }

 private:
  Subject<WindowResizeEvent> windowResize_;
  Subject<FramebufferResizeEvent> framebufferResize_;
  Subject<CursorMoveEvent> cursorMove_;
  Subject<ScrollEvent> scroll_;
};
