// The event types that travel through Subject/Observer: window input and camera changes.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

class Camera;

// Window size in screen coordinates; 0 by 0 when the window is minimised.
struct WindowResizeEvent {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Framebuffer size in pixels.
struct FramebufferResizeEvent {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Cursor position in the window's client area, origin top-left, y down.
struct CursorMoveEvent {
  glm::vec2 position{0.0f};
};

struct ScrollEvent {
  float xOffset = 0.0f;
  float yOffset = 0.0f;
};

struct CameraViewChangeEvent {
  const Camera& camera;
};

struct CameraProjectionChangeEvent {
  const Camera& camera;
};
