// WindowInput beside Dear ImGui's GLFW backend: with WindowInput created first and the
// backend installed with callbacks, real wheel input reaches both, and after the backend
// shuts down it reaches WindowInput alone.
#include <gtest/gtest.h>

#include <backends/imgui_impl_glfw.h>
#include <imgui.h>

#include "window/recorder.h"
#include "window/window_fixture.h"

namespace {

class ImGuiBackendTest : public WindowFixture {
 protected:
  // One wheel notch up over the window, as a user gives it.
  void wheelUp() {
    movePointer(200, 150);
    testsupport::runCommand("xdotool click --window " + xid() + " 4");
  }
};

TEST_F(ImGuiBackendTest, BackendInstalledAfterWindowInputForwardsWheelAndCursorStaysOurs) {
  WindowInput& input = WindowInput::create(window);
  SubscribedRecorder<ScrollEvent> scrolls(input.scroll());
  SubscribedRecorder<CursorMoveEvent> moves(input.cursorMove());

  ImGui::CreateContext();
  ASSERT_TRUE(ImGui_ImplGlfw_InitForOther(window, true));

  wheelUp();
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !scrolls.events.empty(); }));
  EXPECT_EQ(scrolls.events.back().yOffset, 1.0f);
  EXPECT_EQ(ImGui::GetIO().MouseWheel, 1.0f) << "the GUI lost the wheel";

  movePointer(210, 160);
  EXPECT_TRUE(testsupport::pumpUntil(
      [&] { return !moves.events.empty() && moves.events.back().position == glm::vec2(210.0f, 160.0f); }));

  // Shutting the backend down hands the callbacks back; with the GUI context gone, a wheel
  // event through the backend's callback would crash.
  ImGui_ImplGlfw_Shutdown();
  ImGui::DestroyContext();
  const std::size_t before = scrolls.events.size();
  wheelUp();
  EXPECT_TRUE(testsupport::pumpUntil([&] { return scrolls.events.size() > before; }));
}

}  // namespace
