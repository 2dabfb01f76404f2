// The window-factory interface of the norvale framework: create one window, run its event
// loop, and hand its native handle to the GPU layer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace norvale::core {

// The platform handle a GPU surface is created from. On X11 this is the pair an Xlib
// surface needs; it is kept free of X11 types so that no Xlib macro leaks into users.
struct NativeWindowHandle {
  void* display = nullptr;   // X11 Display*
  std::uint64_t window = 0;  // X11 Window (an XID); 0 when there is no window
};

// Called once per loop iteration after the events were polled. Its result is not used.
using FrameCallback = std::function<bool()>;

class IWindowFactory {
 public:
  // Fails (false, no window) for a non-positive size or when the window library cannot
  // initialise or create the window.
  virtual bool createWindow(std::int32_t width, std::int32_t height, const std::string& title) = 0;
  // Destroys the window, if any, and shuts the window library down.
  virtual void destroyWindow() = 0;
  virtual void show() = 0;
  // Polls events and calls `frame` (when set) until the window is asked to close.
  virtual void run(const FrameCallback& frame) = 0;
  // Current window size in screen coordinates; 0 without a window.
  virtual std::int32_t getWidth() const = 0;
  virtual std::int32_t getHeight() const = 0;
  // Null display and window 0 without a window.
  virtual NativeWindowHandle getNativeHandle() const = 0;

 protected:
  ~IWindowFactory() = default;
};

}  // namespace norvale::core
