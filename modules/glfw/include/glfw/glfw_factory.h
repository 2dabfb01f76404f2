// The GLFW implementation of the window factory, plus the few window calls the entry point
// needs (icon, maximise) so that it does not reach into GLFW itself.
#pragma once

#include <cstdint>
#include <string>

#include "glfw/window_factory.h"

struct GLFWwindow;

namespace norvale::glfw {

class GLFWFactory : public core::IWindowFactory {
 public:
  GLFWFactory() = default;
  GLFWFactory(const GLFWFactory&) = delete;
  GLFWFactory& operator=(const GLFWFactory&) = delete;

  // Requests no client API (WebGPU renders into the window). A window that already exists
  // is destroyed first, so the factory never holds two.
  bool createWindow(std::int32_t width, std::int32_t height, const std::string& title) override;
  void destroyWindow() override;
  void show() override;
  void run(const core::FrameCallback& frame) override;
  // Posts an empty event to the window library's queue.
  void wake() override;
  // The same for whichever window exists; a plain function for hooks that take no object.
  static void postEmptyEvent();
  std::int32_t getWidth() const override;
  std::int32_t getHeight() const override;
  core::NativeWindowHandle getNativeHandle() const override;
  virtual ~GLFWFactory();

  // Null until a window exists.
  GLFWwindow* getWindow() const { return window_; }
  // Sets `rgba` (width·height 8-bit RGBA pixels, rows top to bottom) as the only icon.
  // Returns false without a window or for an empty image.
  bool setIcon(int width, int height, const unsigned char* rgba);
  // Asks the window manager to maximise; the new size arrives later as a window-size event.
  void maximize();

 private:
  GLFWwindow* window_ = nullptr;
};

}  // namespace norvale::glfw
