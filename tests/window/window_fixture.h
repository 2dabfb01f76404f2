// A real GLFW window for the tests that need one, with WindowInput's callbacks installed.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include "glfw/glfw_factory.h"
#include "support/glfw_window.h"
#include "support/x_session.h"
#include "window/window_input.h"

#include <cstdlib>

class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::createWindow(factory, 400, 300, "Orvessa test"))
        << "needs an X server: DISPLAY=" << displayName();
    window = factory.getWindow();
    // Let the map and first configure events pass before anything watches for input.
    glfwPollEvents();
  }

  void TearDown() override { WindowInput::destroy(); }

  // The window's X id, as xdotool and xprop name it.
  std::string xid() const { return std::to_string(factory.getNativeHandle().window); }

  // Moves the X pointer to (x, y) inside the window, as a user's mouse would.
  void movePointer(int x, int y) const {
    testsupport::runCommand("xdotool mousemove --window " + xid() + " " + std::to_string(x) + " " + std::to_string(y));
  }

  // Invoke the callback currently installed on the window, whoever installed it: a scroll, or
  // one key event as a poll delivers it.
  void invokeInstalledScroll(double x, double y) const {
    GLFWscrollfun installed = installedCallback(&glfwSetScrollCallback);
    ASSERT_NE(installed, nullptr);
    installed(window, x, y);
  }
  void invokeInstalledKey(int key, int action) const {
    GLFWkeyfun installed = installedCallback(&glfwSetKeyCallback);
    ASSERT_NE(installed, nullptr);
    installed(window, key, glfwGetKeyScancode(key), action, 0);
  }

  // GLFW has no getter for callbacks: setting one returns the one it replaced.
  template <typename Callback>
  Callback installedCallback(Callback (*set)(GLFWwindow*, Callback)) const {
    Callback installed = set(window, nullptr);
    set(window, installed);
    return installed;
  }

  static std::string displayName() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr ? display : "(unset)";
  }

  norvale::glfw::GLFWFactory factory;
  GLFWwindow* window = nullptr;
};
