// GLFWFactory on the X server: refused sizes leave no window, a created window is the X
// window the native handle names, and the loop ends on the close flag.
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include "glfw/glfw_factory.h"
#include "support/glfw_window.h"
#include "support/x_session.h"

namespace {

using norvale::glfw::GLFWFactory;

struct SizeCase {
  const char* name;
  int width;
  int height;
};

TEST(GLFWFactory, NonPositiveSizesCreateNoWindow) {
  const SizeCase cases[] = {{"zero width", 0, 600}, {"zero height", 800, 0}, {"negative", -800, 600}};
  GLFWFactory factory;
  for (const SizeCase& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(factory.createWindow(row.width, row.height, "Orvessa"));
    EXPECT_EQ(factory.getWindow(), nullptr);
    EXPECT_EQ(factory.getWidth(), 0);
    EXPECT_EQ(factory.getNativeHandle().display, nullptr);
  }
  // A refused request leaves the factory usable.
  EXPECT_TRUE(testsupport::createWindow(factory, 320, 200, "Orvessa"));
}

TEST(GLFWFactory, NativeHandleNamesTheXWindowWithTheTitleAndSize) {
  GLFWFactory factory;
  ASSERT_TRUE(testsupport::createWindow(factory, 320, 200, "Orvessa handle check"));
  const norvale::core::NativeWindowHandle handle = factory.getNativeHandle();
  ASSERT_NE(handle.display, nullptr);
  ASSERT_NE(handle.window, 0u);
  const std::string id = std::to_string(handle.window);
  EXPECT_EQ(testsupport::runCommand("xdotool getwindowname " + id).output, "Orvessa handle check\n");
  EXPECT_NE(testsupport::runCommand("xdotool getwindowgeometry --shell " + id).output.find("WIDTH=320\nHEIGHT=200\n"),
            std::string::npos);
  EXPECT_EQ(factory.getWidth(), 320);
  EXPECT_EQ(factory.getHeight(), 200);

  // Creating again replaces the window rather than leaking the first.
  ASSERT_TRUE(testsupport::createWindow(factory, 330, 210, "Orvessa second"));
  EXPECT_EQ(testsupport::runCommand("xdotool search --name '^Orvessa handle check$'").output, "");
}

TEST(GLFWFactory, IconIsTheGivenImage) {
  GLFWFactory factory;
  ASSERT_TRUE(testsupport::createWindow(factory, 320, 200, "Orvessa"));
  // 2 by 1 pixels: opaque red, then half-transparent blue.
  const unsigned char pixels[] = {255, 0, 0, 255, 0, 0, 255, 128};
  ASSERT_TRUE(factory.setIcon(2, 1, pixels));
  EXPECT_FALSE(factory.setIcon(0, 1, pixels));
  glfwPollEvents();
  // X stores icons as width, height, then one ARGB word per pixel.
  const std::string icon = testsupport::runCommand("xprop -id " + std::to_string(factory.getNativeHandle().window) +
                                                   " -f _NET_WM_ICON 32c ' = $0+' _NET_WM_ICON")
                               .output;
  EXPECT_NE(icon.find("= 2, 1, 4294901760, 2147483903"), std::string::npos) << icon;
}

TEST(GLFWFactory, RunCallsTheFrameAfterEachPollUntilTheCloseFlag) {
  GLFWFactory factory;
  ASSERT_TRUE(testsupport::createWindow(factory, 320, 200, "Orvessa"));
  int frames = 0;
  factory.run([&] {
    if (++frames == 3) {
      glfwSetWindowShouldClose(factory.getWindow(), GLFW_TRUE);
    }
    return norvale::core::NextFrame::now();
  });
  EXPECT_EQ(frames, 3);
  // Without a frame callback the loop still ends on the flag already set.
  factory.run(nullptr);

  factory.destroyWindow();
  EXPECT_EQ(factory.getWindow(), nullptr);
  EXPECT_EQ(factory.getHeight(), 0);
}

// A loop asleep until the next event goes on when another thread wakes it, and a deadline ends a
// sleep by itself; without either, the test would hang rather than pass.
TEST(GLFWFactory, ASleepingLoopGoesOnWhenWokenFromAnotherThreadOrAtItsDeadline) {
  using norvale::core::NextFrame;
  GLFWFactory factory;
  ASSERT_TRUE(testsupport::createWindow(factory, 320, 200, "Orvessa"));
  std::vector<std::string> frames;
  std::thread waker;
  factory.run([&] {
    frames.push_back(frames.empty() ? "first" : frames.size() == 1 ? "woken" : "deadline");
    if (frames.size() == 1) {
      waker = std::thread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        GLFWFactory::postEmptyEvent();
      });
      return NextFrame::onEvent();
    }
    if (frames.size() == 2) {
      return NextFrame::onEventOrAt(NextFrame::Clock::now() + std::chrono::milliseconds(100));
    }
    glfwSetWindowShouldClose(factory.getWindow(), GLFW_TRUE);
    return NextFrame::now();
  });
  waker.join();
  EXPECT_EQ(frames, (std::vector<std::string>{"first", "woken", "deadline"}));
}

}  // namespace
