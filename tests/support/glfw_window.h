// Helpers for tests that open a real GLFW window on the X server the test script starts.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include <GLFW/glfw3.h>

#include "glfw/glfw_factory.h"

namespace testsupport {

// Opening the display of the test X server fails now and then (about once in 300 opens on
// these machines, "Failed to open display"), which is no fault of the code under test.
inline bool createWindow(norvale::glfw::GLFWFactory& factory, int width, int height, const std::string& title) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (factory.createWindow(width, height, title)) {
      return true;
    }
  }
  return false;
}

// The X server delivers input asynchronously: polls until `done` holds, for at most about
// ten seconds, and reports whether it did.
inline bool pumpUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 200 && !done(); ++i) {
    glfwWaitEventsTimeout(0.05);
  }
  return done();
}

}  // namespace testsupport
