// WindowInput: the process-wide source of window events. It installs GLFW's window-size,
// framebuffer-size, cursor-position and scroll callbacks and publishes them as typed events.
//
// Sharing the window with Dear ImGui's GLFW backend: create WindowInput first, then call
// ImGui_ImplGlfw_InitForOther(window, true). The backend remembers the callbacks installed
// here and forwards scroll events to them after recording its own; it installs no cursor,
// window-size or framebuffer-size callback (it reads the cursor each frame), so those stay
// ours. ImGui_ImplGlfw_Shutdown puts our callbacks back. Creating WindowInput after the
// backend would replace the backend's scroll callback and the GUI would stop scrolling.
#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "window/input_source.h"

struct GLFWwindow;

class WindowInput final : public IWindowInput {
 public:
  // Builds the singleton for `window`, replacing any earlier one, and installs the callbacks.
  // The first cursor delta is measured from the cursor position read here.
  static WindowInput& create(GLFWwindow* window);
  // Throws std::runtime_error "Input has not been itialized." before create.
  static WindowInput& get();
  // Ends the singleton. Callbacks that still fire afterwards are ignored, so the window may
  // outlive it; every observer must have unsubscribed before.
  static void destroy();

  WindowInput(const WindowInput&) = delete;
  WindowInput& operator=(const WindowInput&) = delete;
  ~WindowInput() override;

  Subject<WindowResizeEvent>& windowResize() override { return windowResize_; }
  Subject<FramebufferResizeEvent>& framebufferResize() override { return framebufferResize_; }
  Subject<CursorMoveEvent>& cursorMove() override { return cursorMove_; }
  Subject<ScrollEvent>& scroll() override { return scroll_; }

  int getMouseButton(int button) const override;
  glm::vec2 getCursorPosition() const override { return cursorPosition_; }
  glm::vec2 getCursorDelta() const override { return cursorDelta_; }
  // (1, 1) when GLFW reports no primary monitor.
  glm::vec2 getContentScale() const override;

  // Publishes the current window and framebuffer sizes as if the window had just been
  // resized. Window managers maximise asynchronously, and without one maximising does
  // nothing at all, so observers would otherwise wait for a size until the first resize.
  void publishCurrentSize();

  GLFWwindow* getWindow() const { return window_; }

 private:
  explicit WindowInput(GLFWwindow* window);

  static void onWindowSize(GLFWwindow* window, int width, int height);
  static void onFramebufferSize(GLFWwindow* window, int width, int height);
  static void onCursorPosition(GLFWwindow* window, double x, double y);
  static void onScroll(GLFWwindow* window, double xOffset, double yOffset);
  // The singleton when it serves `window`, else null: callbacks run inside C code and must
  // not throw, and a replaced or destroyed singleton must not receive a stale window's events.
  static WindowInput* instanceFor(GLFWwindow* window);

  GLFWwindow* window_;
  glm::vec2 cursorPosition_{0.0f};
  glm::vec2 cursorDelta_{0.0f};
  glm::vec2 previousCursorPosition_{0.0f};
  Subject<WindowResizeEvent> windowResize_;
  Subject<FramebufferResizeEvent> framebufferResize_;
  Subject<CursorMoveEvent> cursorMove_;
  Subject<ScrollEvent> scroll_;
};
