// Helpers for tests that drive a real window under the X server the test script starts.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include <GLFW/glfw3.h>

namespace x_session {

// Runs a shell command (xdotool, xprop) and returns what it printed.
inline std::string run(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
      output += buffer;
    }
    pclose(pipe);
  }
  return output;
}

// The X server delivers input asynchronously: polls until `done` holds, for at most about
// ten seconds, and reports whether it did.
inline bool pumpUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 200 && !done(); ++i) {
    glfwWaitEventsTimeout(0.05);
  }
  return done();
}

}  // namespace x_session
