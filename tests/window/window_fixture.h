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

  // Invokes the scroll callback currently installed on the window, whoever installed it.
  void invokeInstalledScroll(double x, double y) const {
    GLFWscrollfun installed = glfwSetScrollCallback(window, nullptr);
    glfwSetScrollCallback(window, installed);
    ASSERT_NE(installed, nullptr);
    installed(window, x, y);
  }

  static std::string displayName() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr ? display : "(unset)";
  }

  norvale::glfw::GLFWFactory factory;
  GLFWwindow* window = nullptr;
};
