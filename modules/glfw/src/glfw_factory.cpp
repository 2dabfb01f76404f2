/*
 * Implements the window factory on GLFW and owns at most one window. The library is initialised in
 * createWindow and terminated together with that window in destroyWindow, which the destructor
 * also calls. run waits for events as the NextFrame returned by the previous frame asks, beginning
 * with an immediate poll. Calls made without a window do nothing or return zero, false or an empty
 * handle.
 */
#include "glfw/glfw_factory.h"

#include <GLFW/glfw3.h>

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

namespace norvale::glfw {

bool GLFWFactory::createWindow(std::int32_t width, std::int32_t height, const std::string& title) {
  if (window_ != nullptr) {
    destroyWindow();
  }
  // The size is checked before glfwInit, so a bad size never initialises the library.
  if (width <= 0 || height <= 0 || glfwInit() != GLFW_TRUE) {
    return false;
  }
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
  window_ = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
  if (window_ == nullptr) {
    // destroyWindow does nothing while window_ is null, so this call is the only one that balances
    // the glfwInit above.
    glfwTerminate();
    return false;
  }
  return true;
}

void GLFWFactory::destroyWindow() {
  if (window_ == nullptr) {
    return;
  }
  glfwDestroyWindow(window_);
  // Each window brackets one glfwInit/glfwTerminate pair, so recreating a window also restarts the
  // library.
  glfwTerminate();
  window_ = nullptr;
}

void GLFWFactory::show() {
  if (window_ != nullptr) {
    glfwShowWindow(window_);
  }
}

void GLFWFactory::run(const core::FrameCallback& frame) {
  if (window_ == nullptr) {
    return;
  }
  core::NextFrame next = core::NextFrame::now();
  while (glfwWindowShouldClose(window_) == GLFW_FALSE) {
    switch (next.kind) {
      case core::NextFrame::Kind::Now:
        glfwPollEvents();
        break;
      case core::NextFrame::Kind::OnEvent:
        glfwWaitEvents();
        break;
      case core::NextFrame::Kind::OnEventOrDeadline: {
        // If the deadline is 20 ms ahead, this waits at most 0.02 s. A deadline already passed
        // falls through to a poll, so the frame runs at once.
        const std::chrono::duration<double> left = next.deadline - core::NextFrame::Clock::now();
        if (left.count() > 0.0) {
          glfwWaitEventsTimeout(left.count());
        } else {
          glfwPollEvents();
        }
        break;
      }
    }
    // Without a frame there is nothing to draw: sleep until the next event.
    next = frame ? frame() : core::NextFrame::onEvent();
  }
}

void GLFWFactory::wake() {
  if (window_ != nullptr) {
    glfwPostEmptyEvent();
  }
}

void GLFWFactory::postEmptyEvent() {
  // GLFW ignores the call (with an error of its own) when it is not initialised.
  glfwPostEmptyEvent();
}

std::int32_t GLFWFactory::getWidth() const {
  int width = 0;
  if (window_ != nullptr) {
    glfwGetWindowSize(window_, &width, nullptr);
  }
  return width;
}

std::int32_t GLFWFactory::getHeight() const {
  int height = 0;
  if (window_ != nullptr) {
    glfwGetWindowSize(window_, nullptr, &height);
  }
  return height;
}

core::NativeWindowHandle GLFWFactory::getNativeHandle() const {
  if (window_ == nullptr) {
    return {};
  }
  // The X11 window is an XID, widened to the 64-bit field of the handle.
  return {glfwGetX11Display(), static_cast<std::uint64_t>(glfwGetX11Window(window_))};
}

GLFWFactory::~GLFWFactory() {
  destroyWindow();
}

bool GLFWFactory::setIcon(int width, int height, const unsigned char* rgba) {
  // A null window, a non-positive size or null pixels each return false before GLFW is called.
  if (window_ == nullptr || width <= 0 || height <= 0 || rgba == nullptr) {
    return false;
  }
  // GLFW copies the pixels before returning, so the caller keeps ownership.
  GLFWimage image{width, height, const_cast<unsigned char*>(rgba)};
  glfwSetWindowIcon(window_, 1, &image);
  return true;
}

void GLFWFactory::maximize() {
  if (window_ != nullptr) {
    glfwMaximizeWindow(window_);
  }
}

}  // namespace norvale::glfw
