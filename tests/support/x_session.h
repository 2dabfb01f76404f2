// A private X display for tests that drive a real program window: an Xvfb server on a free
// display number, optionally with a window manager (needed for maximise and close requests),
// plus small helpers to run X tools against it and read screenshots.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct CommandResult {
  int exitCode = -1;
  std::string output;  // standard output only
};

// Runs `command` through /bin/sh with DISPLAY set to `display` (when not empty).
CommandResult runCommand(const std::string& command, const std::string& display = "");

class XSession {
 public:
  explicit XSession(bool withWindowManager);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool ok() const { return ok_; }
  const std::string& display() const { return display_; }
  const std::string& error() const { return error_; }

 private:
  bool ok_ = false;
  std::string display_;
  std::string error_;
  pid_t server_ = -1;
  pid_t windowManager_ = -1;
};

struct Image {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<std::uint8_t> rgba;

  const std::uint8_t* pixel(unsigned x, unsigned y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
};

// Screenshot of the whole screen of `display`, or nothing when it could not be taken.
std::optional<Image> screenshot(const std::string& display);

struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};

// The first window whose whole title matches the regular expression `title` (escape "*" and the
// like), waiting up to `timeoutSeconds` for it.
std::optional<std::string> findWindow(const std::string& display, const std::string& title, double timeoutSeconds);
std::optional<WindowGeometry> windowGeometry(const std::string& display, const std::string& windowId);

}  // namespace testsupport
