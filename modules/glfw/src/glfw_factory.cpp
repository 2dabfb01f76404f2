#include "glfw/glfw_factory.h"

#include <GLFW/glfw3.h>

// glfw3native.h for X11 also includes the Xrandr header, which only libxrandr-dev ships. The
// two accessors used here are declared by hand when that header is absent; their signatures
// are GLFW's documented ones.
#if __has_include(<X11/extensions/Xrandr.h>)
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#else
#include <X11/Xlib.h>
extern "C" {
Display* glfwGetX11Display(void);
Window glfwGetX11Window(GLFWwindow* window);
}
#endif

namespace norvale::glfw {

bool GLFWFactory::createWindow(std::int32_t width, std::int32_t height, const std::string& title) {
  if (window_ != nullptr) {
    destroyWindow();
  }
  if (width <= 0 || height <= 0 || glfwInit() != GLFW_TRUE) {
    return false;
  }
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
  window_ = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
  if (window_ == nullptr) {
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
  while (glfwWindowShouldClose(window_) == GLFW_FALSE) {
    glfwPollEvents();
    if (frame) {
      frame();
    }
  }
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
  return {glfwGetX11Display(), static_cast<std::uint64_t>(glfwGetX11Window(window_))};
}

GLFWFactory::~GLFWFactory() {
  destroyWindow();
}

bool GLFWFactory::setIcon(int width, int height, const unsigned char* rgba) {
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
