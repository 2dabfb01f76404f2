// WindowInput on a real window: events come from GLFW's callbacks, driven through the X
// server where the X server can produce the input.
#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "window/dpi_handler.h"
#include "window/recorder.h"
#include "window/window_fixture.h"

namespace {

struct SingletonCase {
  const char* name;
  // `destroy` runs first, so `get` finds no instance even if an earlier test left one.
  std::function<void()> destroy;
  std::function<void()> get;
  const char* message;
};

TEST(SingletonAccess, GetBeforeCreateThrowsTheProgramsText) {
  const SingletonCase cases[] = {
      {"WindowInput", &WindowInput::destroy, [] { WindowInput::get(); }, "Input has not been itialized."},
      {"DpiHandler", &DpiHandler::destroy, [] { DpiHandler::get(); }, "Dpi handler has not been itialized."},
  };
  for (const SingletonCase& row : cases) {
    SCOPED_TRACE(row.name);
    row.destroy();
    try {
      row.get();
      // Reached only when `get` returned instead of throwing.
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
      // The messages are compared exactly, character for character.
      EXPECT_STREQ(error.what(), row.message);
    }
  }
}

using WindowInputTest = WindowFixture;

TEST_F(WindowInputTest, FirstCursorDeltaIsMeasuredFromThePositionReadAtCreation) {
  // The pointer rests at (100, 50) when WindowInput starts: a raw callback waits until the
  // X server has delivered everything that move caused, so the next event is the user's.
  static glm::vec2 rawPosition;
  // The static survives between runs, so it is reset before each use.
  rawPosition = glm::vec2(-1.0f);
  glfwSetCursorPosCallback(window, [](GLFWwindow*, double x, double y) { rawPosition = glm::vec2(x, y); });
  movePointer(100, 50);
  ASSERT_TRUE(testsupport::pumpUntil([] { return rawPosition == glm::vec2(100.0f, 50.0f); }));

  WindowInput& input = WindowInput::create(window);
  // The cursor position is read at creation, so there is no delta until the pointer moves.
  EXPECT_EQ(input.getCursorDelta(), glm::vec2(0.0f));
  SubscribedRecorder<CursorMoveEvent> moves(input.cursorMove());

  movePointer(130, 70);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !moves.events.empty(); }));
  EXPECT_EQ(moves.events.back().position, glm::vec2(130.0f, 70.0f));
  // The first move, from (100, 50) to (130, 70), gives (30, 20).
  EXPECT_EQ(input.getCursorDelta(), glm::vec2(30.0f, 20.0f));

  movePointer(125, 90);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return moves.events.back().position == glm::vec2(125.0f, 90.0f); }));
  // The delta is measured from the previous event, not from creation: (125 - 130, 90 - 70) = (-5,
  // 20).
  EXPECT_EQ(input.getCursorDelta(), glm::vec2(-5.0f, 20.0f));
  EXPECT_EQ(input.getCursorPosition(), glm::vec2(125.0f, 90.0f));
}

TEST_F(WindowInputTest, ScrollArrivesAsFloats) {
  WindowInput& input = WindowInput::create(window);
  SubscribedRecorder<ScrollEvent> scrolls(input.scroll());

  // X reports a wheel notch as a button press: one step up.
  movePointer(200, 150);
  testsupport::runCommand("xdotool click --window " + xid() + " 4");
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !scrolls.events.empty(); }));
  EXPECT_EQ(scrolls.events.back().xOffset, 0.0f);
  EXPECT_EQ(scrolls.events.back().yOffset, 1.0f);

  // Touchpads give fractions, which X cannot fake.
  invokeInstalledScroll(0.0, 1.5);
  EXPECT_EQ(scrolls.events.back().xOffset, 0.0f);
  EXPECT_EQ(scrolls.events.back().yOffset, 1.5f);
}

TEST_F(WindowInputTest, AnObserverSubscribedTwiceHearsTwiceUntilOneUnsubscribe) {
  WindowInput& input = WindowInput::create(window);
  Recorder<ScrollEvent> scrolls;
  // Each subscription is a separate entry, so each scroll is delivered twice.
  input.scroll().subscribe(&scrolls);
  input.scroll().subscribe(&scrolls);
  invokeInstalledScroll(0.0, 1.0);
  EXPECT_EQ(scrolls.events.size(), 2u);

  // One unsubscribe removes one entry; the other still delivers.
  input.scroll().unsubscribe(&scrolls);
  invokeInstalledScroll(0.0, 1.0);
  EXPECT_EQ(scrolls.events.size(), 3u);

  input.scroll().unsubscribe(&scrolls);
  invokeInstalledScroll(0.0, 1.0);
  EXPECT_EQ(scrolls.events.size(), 3u);
}

TEST_F(WindowInputTest, WindowAndFramebufferSizesReachTheirObservers) {
  struct Row {
    const char* name;
    std::function<void(WindowInput&)> act;
    int width;
    int height;
  };
  const Row rows[] = {
      {"published on request", [](WindowInput& input) { input.publishCurrentSize(); }, 400, 300},
      {"the X server resizes", [this](WindowInput&) { glfwSetWindowSize(window, 640, 480); }, 640, 480},
  };
  WindowInput& input = WindowInput::create(window);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Made inside the loop, so each row starts with no events and unsubscribes at the end of its
    // row.
    SubscribedRecorder<WindowResizeEvent> windowSizes(input.windowResize());
    SubscribedRecorder<FramebufferResizeEvent> framebufferSizes(input.framebufferResize());
    row.act(input);
    ASSERT_TRUE(
        testsupport::pumpUntil([&] { return !windowSizes.events.empty() && !framebufferSizes.events.empty(); }));
    EXPECT_EQ(windowSizes.events.back().width, row.width);
    EXPECT_EQ(windowSizes.events.back().height, row.height);
    EXPECT_EQ(framebufferSizes.events.back().width, row.width);
    EXPECT_EQ(framebufferSizes.events.back().height, row.height);
  }
}

TEST_F(WindowInputTest, MiddleButtonStateFollowsTheRealButton) {
  WindowInput& input = WindowInput::create(window);
  movePointer(200, 150);
  testsupport::runCommand("xdotool mousedown --window " + xid() + " 2");
  EXPECT_TRUE(testsupport::pumpUntil([&] { return input.getMouseButton(kMouseButtonMiddle) == kButtonPressed; }));
  EXPECT_EQ(input.getMouseButton(kMouseButtonLeft), kButtonReleased);
  testsupport::runCommand("xdotool mouseup --window " + xid() + " 2");
  EXPECT_TRUE(testsupport::pumpUntil([&] { return input.getMouseButton(kMouseButtonMiddle) == kButtonReleased; }));
}

TEST_F(WindowInputTest, EventsAfterTheSingletonEndedReachNobody) {
  Recorder<ScrollEvent> scrolls;
  WindowInput::create(window).scroll().subscribe(&scrolls);
  invokeInstalledScroll(0.0, 1.0);
  ASSERT_EQ(scrolls.events.size(), 1u);

  // A replacement serves the same window with fresh subjects; the old observers hear nothing.
  WindowInput::create(window);
  invokeInstalledScroll(0.0, 1.0);
  EXPECT_EQ(scrolls.events.size(), 1u);

  // After the end the callbacks stay installed but must neither throw nor deliver.
  WindowInput::destroy();
  // The installed callbacks outlive the instance, so with no instance they must return quietly.
  EXPECT_NO_THROW(invokeInstalledScroll(0.0, 1.0));
  EXPECT_EQ(scrolls.events.size(), 1u);
}

}  // namespace
