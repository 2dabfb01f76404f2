// WindowInput beside Dear ImGui's GLFW backend: with WindowInput created first and the
// backend installed with callbacks, real wheel input reaches both, and after the backend
// shuts down it reaches WindowInput alone. Keys tapped between two GUI frames reach the GUI
// through WindowInput's pacing.
#include <utility>
#include <vector>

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

struct TapCase {
  const char* name;
  std::vector<std::pair<int, int>> keys;  // (key, action) as one poll delivers them
  bool ctrlWithTheTap;
};

TEST_F(ImGuiBackendTest, KeyTappedBetweenTwoFramesIsReadAsAPressThenAsReleased) {
  const TapCase cases[] = {
      {"Delete alone", {{GLFW_KEY_DELETE, GLFW_PRESS}, {GLFW_KEY_DELETE, GLFW_RELEASE}}, false},
      {"Ctrl+Delete, Ctrl let go in the same poll",
       {{GLFW_KEY_LEFT_CONTROL, GLFW_PRESS},
        {GLFW_KEY_DELETE, GLFW_PRESS},
        {GLFW_KEY_DELETE, GLFW_RELEASE},
        {GLFW_KEY_LEFT_CONTROL, GLFW_RELEASE}},
       true},
  };
  WindowInput& input = WindowInput::create(window);
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::GetIO().Fonts->Build();
  ASSERT_TRUE(ImGui_ImplGlfw_InitForOther(window, true));
  input.paceKeysForGui();
  input.paceKeysForGui();  // twice must not make the callback feed itself

  struct Read {
    bool pressed, down, ctrl;
  };
  auto guiFrame = [&] {
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    const ImGuiIO& io = ImGui::GetIO();
    const Read read{ImGui::IsKeyPressed(GLFW_KEY_DELETE, false), ImGui::IsKeyDown(GLFW_KEY_DELETE), io.KeyCtrl};
    ImGui::EndFrame();
    input.endFrame();
    return read;
  };
  for (const TapCase& row : cases) {
    SCOPED_TRACE(row.name);
    guiFrame();
    for (const auto& [key, action] : row.keys) {
      invokeInstalledKey(key, action);
    }
    const Read tapFrame = guiFrame();
    EXPECT_TRUE(tapFrame.pressed) << "the GUI missed the tap";
    EXPECT_EQ(tapFrame.ctrl, row.ctrlWithTheTap);
    EXPECT_TRUE(input.hasPendingInput()) << "the release handed on at the frame's end needs a frame of its own";
    const Read nextFrame = guiFrame();
    EXPECT_FALSE(nextFrame.down);
    EXPECT_FALSE(nextFrame.ctrl);
    EXPECT_FALSE(input.hasPendingInput());
  }

  ImGui_ImplGlfw_Shutdown();
  ImGui::DestroyContext();
}

}  // namespace
