// IWindowInput: what observers of window input see, the four event subjects and the pointer
// state behind them. WindowInput serves it from a GLFW window; tests serve it from a fake.
#pragma once

#include <glm/vec2.hpp>

#include "window/events.h"
#include "window/subject.h"

// Mouse buttons and their states, numbered as GLFW numbers them.
inline constexpr int kMouseButtonLeft = 0;
inline constexpr int kMouseButtonRight = 1;
inline constexpr int kMouseButtonMiddle = 2;
inline constexpr int kButtonReleased = 0;
inline constexpr int kButtonPressed = 1;

class IWindowInput {
 public:
  virtual ~IWindowInput() = default;

  virtual Subject<WindowResizeEvent>& windowResize() = 0;
  virtual Subject<FramebufferResizeEvent>& framebufferResize() = 0;
  virtual Subject<CursorMoveEvent>& cursorMove() = 0;
  virtual Subject<ScrollEvent>& scroll() = 0;

  // kButtonPressed or kButtonReleased.
  virtual int getMouseButton(int button) const = 0;
  virtual glm::vec2 getCursorPosition() const = 0;
  // Last cursor position minus the one before it; (0, 0) until the first cursor event.
  virtual glm::vec2 getCursorDelta() const = 0;
  // Content scale of the primary monitor, x then y.
  virtual glm::vec2 getContentScale() const = 0;
};
