// The screen layout follows the window's real size, as WindowInput reports it.
#include <GLFW/glfw3.h>

#include "node_view/node_view_harness.h"
#include "support/glfw_window.h"
#include "support/x_session.h"
#include "window/recorder.h"
#include "window/window_input.h"

namespace node_view_testing {
namespace {

// One window size and the Params, Nodes and canvas geometry expected at it; in both rows Params
// takes the right fifth of the top 60% and Nodes spans the full width below, e.g. 640 by 480 puts
// Params at x 512, 128 wide and 288 tall.
struct LayoutCase {
  const char* name;
  int width;
  int height;
  ImVec2 paramsPos;
  ImVec2 paramsSize;
  ImVec2 nodesPos;
  ImVec2 nodesSize;
  ImVec2 canvasSize;
};

void expectNear(ImVec2 actual, ImVec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

using NodeViewLayout = NodeViewTest;

TEST_F(NodeViewLayout, WindowsFollowEveryResize) {
  const LayoutCase rows[] = {
      {"smaller", 640, 480, {512, 0}, {128, 288}, {0, 288}, {640, 192}, {640, 168}},
      {"back to 1000 by 500", 1000, 500, {800, 0}, {200, 300}, {0, 300}, {1000, 200}, {1000, 175}},
  };
  for (const LayoutCase& row : rows) {
    SCOPED_TRACE(row.name);
    // A new subscription for each row, so only resize events after this row's request can satisfy
    // the wait below.
    SubscribedRecorder<WindowResizeEvent> sizes(WindowInput::get().windowResize());
    glfwSetWindowSize(glfwWindow, row.width, row.height);
    // Waits until the last reported size is this row's, so the frames below lay the windows out at
    // that size.
    ASSERT_TRUE(testsupport::pumpUntil([&] {
      return !sizes.events.empty() && sizes.events.back().width == row.width &&
             sizes.events.back().height == row.height;
    }));
    idle(2);

    const ImGuiWindow* params = window("Params");
    const ImGuiWindow* nodes = window("Nodes");
    ASSERT_NE(params, nullptr);
    ASSERT_NE(nodes, nullptr);
    expectNear(params->Pos, row.paramsPos, "Params position");
    expectNear(params->Size, row.paramsSize, "Params size");
    expectNear(nodes->Pos, row.nodesPos, "Nodes position");
    expectNear(nodes->Size, row.nodesSize, "Nodes size");
    ASSERT_NE(canvasWindow(), nullptr);
    // The rows expect the canvas at 7/8 of the Nodes height: 168 of 192, and 175 of 200.
    expectNear(canvasWindow()->Size, row.canvasSize, "canvas size");
    EXPECT_GE(canvasWindow()->Pos.y, nodes->MenuBarRect().Max.y) << "the canvas sits below the menu bar";
  }
}

}  // namespace
}  // namespace node_view_testing
