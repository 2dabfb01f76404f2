// WindowInput: the process-wide source of window events. It installs GLFW's window-size,
// framebuffer-size, cursor-position and scroll callbacks and publishes them as typed events, and
// counts every event the window receives (those and mouse buttons, characters, focus, cursor
// enter and leave, exposure), so that a frame loop that sleeps between events knows one came.
//
// Sharing the window with Dear ImGui's GLFW backend: create WindowInput first, then call
// ImGui_ImplGlfw_InitForOther(window, true). The backend remembers the callbacks installed
// here and forwards scroll events to them after recording its own; it installs no cursor,
// window-size or framebuffer-size callback (it reads the cursor each frame), so those stay
// ours. ImGui_ImplGlfw_Shutdown puts our callbacks back. Creating WindowInput after the
// backend would replace the backend's scroll callback and the GUI would stop scrolling. The
// backend chains its mouse-button, character, focus and cursor-enter callbacks to ours the same
// way, which only count.
//
// Keys go the other way round: after the backend is installed, paceKeysForGui puts WindowInput's
// key callback in front of the backend's, so that a key tapped between two frames still reaches
// the GUI as a press (see KeyEventPacer). The frame loop then calls endFrame once a frame.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>

#include "window/input_source.h"
#include "window/key_event_pacer.h"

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

  // Call right after the GUI backend installed its callbacks: key events then pass through a
  // KeyEventPacer before they reach the backend's key callback. Calling it again changes nothing.
  void paceKeysForGui();
  // Call once a frame, after the GUI has read its input: hands the backend the key events held
  // back for the next frame.
  void endFrame();
  // Whether the next frame has key input to show that no new window event will announce. A loop
  // that waits for events between frames must not wait while this holds.
  bool hasPendingInput() const { return keys_.hasPending(); }
  // Window events received so far; it moves whenever an event arrived.
  std::uint64_t eventCount() const { return events_; }

  GLFWwindow* getWindow() const { return window_; }

 private:
  explicit WindowInput(GLFWwindow* window);

  static void onWindowSize(GLFWwindow* window, int width, int height);
  static void onFramebufferSize(GLFWwindow* window, int width, int height);
  static void onCursorPosition(GLFWwindow* window, double x, double y);
  static void onScroll(GLFWwindow* window, double xOffset, double yOffset);
  static void onKey(GLFWwindow* window, int key, int scancode, int action, int mods);
  // Installed over the GUI backend's character callback by paceKeysForGui.
  static void onPacedChar(GLFWwindow* window, unsigned int codepoint);
  // Events nothing here reacts to, beyond counting them.
  static void onMouseButton(GLFWwindow* window, int button, int action, int mods);
  static void onChar(GLFWwindow* window, unsigned int codepoint);
  static void onFocus(GLFWwindow* window, int focused);
  static void onCursorEnter(GLFWwindow* window, int entered);
  static void onRefresh(GLFWwindow* window);
  static void count(GLFWwindow* window);
  // The singleton when it serves `window`, else null: callbacks run inside C code and must
  // not throw, and a replaced or destroyed singleton must not receive a stale window's events.
  static WindowInput* instanceFor(GLFWwindow* window);
  // Whether our key callback is still the installed one. ImGui_ImplGlfw_Shutdown puts back the
  // callback it found, and held events must not reach a backend whose GUI may be gone.
  bool stillPacingKeys() const;

  GLFWwindow* window_;
  glm::vec2 cursorPosition_{0.0f};
  glm::vec2 cursorDelta_{0.0f};
  glm::vec2 previousCursorPosition_{0.0f};
  Subject<WindowResizeEvent> windowResize_;
  Subject<FramebufferResizeEvent> framebufferResize_;
  Subject<CursorMoveEvent> cursorMove_;
  Subject<ScrollEvent> scroll_;
  // The GUI backend's key callback, which the pacer feeds; null until paceKeysForGui.
  void (*guiKeyCallback_)(GLFWwindow*, int, int, int, int) = nullptr;
  void (*guiCharCallback_)(GLFWwindow*, unsigned int) = nullptr;
  KeyEventPacer keys_;
  std::uint64_t events_ = 0;
};
