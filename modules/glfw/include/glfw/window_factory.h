// The window-factory interface of the norvale framework: create one window, run its event
// loop, and hand its native handle to the GPU layer.
#pragma once

#include <chrono>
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

// What the loop does before the next frame: take the pending events and draw at once, or sleep
// until an event arrives (or a wake()), at the latest until `deadline` when one is given.
struct NextFrame {
  enum class Kind { Now, OnEvent, OnEventOrDeadline };
  using Clock = std::chrono::steady_clock;

  Kind kind = Kind::Now;
  Clock::time_point deadline{};

  static NextFrame now() { return {Kind::Now, {}}; }
  static NextFrame onEvent() { return {Kind::OnEvent, {}}; }
  static NextFrame onEventOrAt(Clock::time_point deadline) { return {Kind::OnEventOrDeadline, deadline}; }
  bool operator==(const NextFrame&) const = default;
};

// Called once per loop iteration after the events were taken; says when the next one is due.
using FrameCallback = std::function<NextFrame()>;

class IWindowFactory {
 public:
  // Fails (false, no window) for a non-positive size or when the window library cannot
  // initialise or create the window.
  virtual bool createWindow(std::int32_t width, std::int32_t height, const std::string& title) = 0;
  // Destroys the window, if any, and shuts the window library down.
  virtual void destroyWindow() = 0;
  virtual void show() = 0;
  // Takes events and calls `frame` (when set) until the window is asked to close; between two
  // frames it sleeps as the previous frame asked. The first frame is drawn at once.
  virtual void run(const FrameCallback& frame) = 0;
  // Ends the loop's sleep early. Safe to call from any thread while the window exists.
  virtual void wake() = 0;
  // Current window size in screen coordinates; 0 without a window.
  virtual std::int32_t getWidth() const = 0;
  virtual std::int32_t getHeight() const = 0;
  // Null display and window 0 without a window.
  virtual NativeWindowHandle getNativeHandle() const = 0;

 protected:
  ~IWindowFactory() = default;
};

}  // namespace norvale::core
