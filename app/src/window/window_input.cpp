/*
 * Connects one GLFW window to a single global input object: static callbacks count each event and
 * pass resizes, cursor moves and scrolls to subscribers, finding the object through instanceFor.
 * Once paceKeysForGui has run, keys and typed characters go through a pacer that forwards them to
 * the GUI's own callbacks, and endFrame must run once per frame to release what the pacer holds
 * and to drop pacing when onKey has been replaced.
 */
#include "window/window_input.h"

#include <stdexcept>

#include <GLFW/glfw3.h>

namespace {

std::unique_ptr<WindowInput> instance;

// Key actions reach the GUI's GLFW callbacks unchanged, so the program's constants must equal
// GLFW's.
static_assert(kKeyReleased == GLFW_RELEASE && kKeyPressed == GLFW_PRESS && kKeyRepeated == GLFW_REPEAT);

}  // namespace

WindowInput& WindowInput::create(GLFWwindow* window) {
  // Destroy the old one first: its callbacks are replaced below anyway.
  instance.reset();
  instance.reset(new WindowInput(window));
  return *instance;
}

WindowInput& WindowInput::get() {
  if (!instance) {
    throw std::runtime_error("Input has not been itialized.");
  }
  return *instance;
}

void WindowInput::destroy() {
  instance.reset();
}

WindowInput::WindowInput(GLFWwindow* window)
    : window_(window), keys_([this](const KeyEvent& event) {
        // Typed characters go to the GUI's character callback and everything else to its key
        // callback; an event with no captured callback is dropped.
        if (event.action == kCharacterTyped) {
          if (guiCharCallback_ != nullptr) {
            guiCharCallback_(window_, event.codepoint);
          }
        } else if (guiKeyCallback_ != nullptr) {
          guiKeyCallback_(window_, event.key, event.scancode, event.action, event.mods);
        }
      }) {
  double x = 0.0;
  double y = 0.0;
  glfwGetCursorPos(window_, &x, &y);
  cursorPosition_ = glm::vec2(static_cast<float>(x), static_cast<float>(y));
  // Starting both at the real position makes the first delta a true step: at (300, 200), a move to
  // (305, 200) gives (5, 0), not (305, 200).
  previousCursorPosition_ = cursorPosition_;
  // No key callback is set here, and onChar only counts: key pacing starts with paceKeysForGui.
  glfwSetFramebufferSizeCallback(window_, &WindowInput::onFramebufferSize);
  glfwSetWindowSizeCallback(window_, &WindowInput::onWindowSize);
  glfwSetCursorPosCallback(window_, &WindowInput::onCursorPosition);
  glfwSetScrollCallback(window_, &WindowInput::onScroll);
  glfwSetMouseButtonCallback(window_, &WindowInput::onMouseButton);
  glfwSetCharCallback(window_, &WindowInput::onChar);
  glfwSetWindowFocusCallback(window_, &WindowInput::onFocus);
  glfwSetCursorEnterCallback(window_, &WindowInput::onCursorEnter);
  glfwSetWindowRefreshCallback(window_, &WindowInput::onRefresh);
}

// The callbacks stay installed: the window may already be gone, and instanceFor makes them
// harmless once the singleton has ended.
WindowInput::~WindowInput() = default;

int WindowInput::getMouseButton(int button) const {
  return glfwGetMouseButton(window_, button) == GLFW_PRESS ? kButtonPressed : kButtonReleased;
}

glm::vec2 WindowInput::getContentScale() const {
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  if (monitor == nullptr) {
    return glm::vec2(1.0f);
  }
  glm::vec2 scale(1.0f);
  glfwGetMonitorContentScale(monitor, &scale.x, &scale.y);
  return scale;
}

void WindowInput::publishCurrentSize() {
  int width = 0;
  int height = 0;
  glfwGetWindowSize(window_, &width, &height);
  // Sends the current sizes as if a resize had happened, the window size before the framebuffer
  // size.
  windowResize_.notify(WindowResizeEvent{width, height});
  glfwGetFramebufferSize(window_, &width, &height);
  framebufferResize_.notify(FramebufferResizeEvent{width, height});
}

void WindowInput::paceKeysForGui() {
  // Call after the GUI has set its callbacks, which are captured as the pacer's targets. If ours
  // is already installed, the earlier capture is kept, because capturing onKey itself would make
  // delivery call back into the pacer.
  GLFWkeyfun installed = glfwSetKeyCallback(window_, &WindowInput::onKey);
  if (installed != &WindowInput::onKey) {
    guiKeyCallback_ = installed;
  }
  GLFWcharfun installedChar = glfwSetCharCallback(window_, &WindowInput::onPacedChar);
  if (installedChar != &WindowInput::onPacedChar) {
    guiCharCallback_ = installedChar;
  }
}

void WindowInput::endFrame() {
  // If something replaced onKey while events were held, the held events are discarded and the GUI
  // callbacks forgotten rather than delivered late.
  if (keys_.hasPending() && !stillPacingKeys()) {
    keys_.clear();
    guiKeyCallback_ = nullptr;
    guiCharCallback_ = nullptr;
  }
  keys_.endFrame();
}

bool WindowInput::stillPacingKeys() const {
  // GLFW has no getter for a callback: setting one returns the one it replaced.
  GLFWkeyfun installed = glfwSetKeyCallback(window_, nullptr);
  glfwSetKeyCallback(window_, installed);
  return installed == &WindowInput::onKey;
}

WindowInput* WindowInput::instanceFor(GLFWwindow* window) {
  // Returns null for any other window or after destroy, so the installed callbacks then do
  // nothing.
  return instance && instance->window_ == window ? instance.get() : nullptr;
}

void WindowInput::count(GLFWwindow* window) {
  if (WindowInput* input = instanceFor(window)) {
    ++input->events_;
  }
}

void WindowInput::onMouseButton(GLFWwindow* window, int, int, int) {
  count(window);
}

void WindowInput::onChar(GLFWwindow* window, unsigned int) {
  count(window);
}

void WindowInput::onFocus(GLFWwindow* window, int) {
  count(window);
}

void WindowInput::onCursorEnter(GLFWwindow* window, int) {
  count(window);
}

void WindowInput::onRefresh(GLFWwindow* window) {
  count(window);
}

void WindowInput::onWindowSize(GLFWwindow* window, int width, int height) {
  count(window);
  if (WindowInput* input = instanceFor(window)) {
    input->windowResize_.notify(WindowResizeEvent{width, height});
  }
}

void WindowInput::onFramebufferSize(GLFWwindow* window, int width, int height) {
  count(window);
  if (WindowInput* input = instanceFor(window)) {
    input->framebufferResize_.notify(FramebufferResizeEvent{width, height});
  }
}

void WindowInput::onCursorPosition(GLFWwindow* window, double x, double y) {
  count(window);
  WindowInput* input = instanceFor(window);
  if (input == nullptr) {
    return;
  }
  input->cursorPosition_ = glm::vec2(static_cast<float>(x), static_cast<float>(y));
  // The delta is the step since the previous callback only: moves to (10, 10), (12, 10) and (15,
  // 10) within one frame leave (3, 0).
  input->cursorDelta_ = input->cursorPosition_ - input->previousCursorPosition_;
  input->previousCursorPosition_ = input->cursorPosition_;
  input->cursorMove_.notify(CursorMoveEvent{input->cursorPosition_});
}

void WindowInput::onScroll(GLFWwindow* window, double xOffset, double yOffset) {
  count(window);
  if (WindowInput* input = instanceFor(window)) {
    input->scroll_.notify(ScrollEvent{static_cast<float>(xOffset), static_cast<float>(yOffset)});
  }
}

void WindowInput::onKey(GLFWwindow* window, int key, int scancode, int action, int mods) {
  count(window);
  if (WindowInput* input = instanceFor(window)) {
    // The pacer may hold the key until a later endFrame, when it can be delivered without breaking
    // the order.
    input->keys_.onKey(KeyEvent{key, scancode, action, mods});
  }
}

void WindowInput::onPacedChar(GLFWwindow* window, unsigned int codepoint) {
  count(window);
  if (WindowInput* input = instanceFor(window)) {
    // A character is neither a press nor a release, so the pacer passes it on at once unless
    // earlier events are held.
    input->keys_.onKey(KeyEvent{0, 0, kCharacterTyped, 0, codepoint});
  }
}
