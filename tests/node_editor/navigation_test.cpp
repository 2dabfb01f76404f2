// Zooming with the wheel, fitting the content into view and centring a node.
#include <gtest/gtest.h>

#include "editor_harness.h"

namespace norvale::node_editor::testing {
namespace {

const NodeId kA{1};
const NodeId kB{2};

// Each row zooms with the wheel at a cursor and expects three things: the canvas point under the
// cursor stays put within 1e-3, the zoom moves the way the wheel's sign points, and the result
// stays within kMinZoom and kMaxZoom. The ±60 rows push far past either limit, so they check the
// clamp and the anchoring together.
TEST(Navigation, WheelZoomKeepsThePointUnderTheCursor) {
  struct Row {
    const char* name;
    Vec2 cursor;
    float wheel;
    Vec2 pan;  // view before zooming
  };
  const Row rows[] = {
      {"in at the centre", {400.0f, 300.0f}, 1.0f, {}},
      {"out near a corner", {20.0f, 580.0f}, -2.0f, {}},
      {"in on a panned view", {650.0f, 120.0f}, 3.0f, {-250.0f, 90.0f}},
      {"far past the limit", {300.0f, 200.0f}, 60.0f, {}},
      {"far past the other limit", {300.0f, 200.0f}, -60.0f, {10.0f, 10.0f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Harness h;
    h.addNode(kA, Vec2{100.0f, 100.0f});
    // Rows with a zero pan skip the right-button drag, so their view starts unpanned.
    if (row.pan != Vec2{}) {
      h.drag(MouseButton::Right, {500.0f, 500.0f}, Vec2{500.0f, 500.0f} + row.pan);
    }
    // One frame at the cursor before measuring, so `before` is read from the same view the wheel
    // frame starts from.
    h.frameAt(row.cursor);
    const Vec2 before = h.state.view().toCanvas(row.cursor);
    const float zoomBefore = h.state.view().zoom;

    FrameInput input = h.inputAt(row.cursor);
    input.wheel = row.wheel;
    h.frame(input);

    const Vec2 after = h.state.view().toCanvas(row.cursor);
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
    const float zoom = h.state.view().zoom;
    // A positive wheel must raise the zoom strictly and a negative one must lower it strictly,
    // even in the rows that end up clamped.
    EXPECT_EQ(zoom > zoomBefore, row.wheel > 0.0f);
    EXPECT_GE(zoom, kMinZoom);
    EXPECT_LE(zoom, kMaxZoom);
  }
}

TEST(Navigation, WheelOutsideTheCanvasOrOverOtherGuiDoesNotZoom) {
  Harness h;
  h.addNode(kA, Vec2{100.0f, 100.0f});
  // The same harness serves both cases, and the zoom must still be exactly 1 after each. Either
  // the hovered flag being false or the cursor lying outside the canvas must on its own block the
  // wheel.
  for (bool overCanvas : {false, true}) {
    FrameInput input = h.inputAt(overCanvas ? Vec2{400.0f, 300.0f} : Vec2{900.0f, 300.0f});
    input.hovered = !overCanvas;  // over the canvas but covered by a popup, or outside it
    input.wheel = 2.0f;
    h.frame(input);
    EXPECT_EQ(h.state.view().zoom, 1.0f);
  }
}

// True when the node's rectangle, mapped to the screen, lies inside the canvas.
bool onScreen(const Harness& h, NodeId id) {
  // Both corners are mapped through the current view, and containment is inclusive, so a node
  // touching the canvas edge still counts as on screen.
  const Rect screen{h.state.view().toScreen(h.state.nodePosition(id)),
                    h.state.view().toScreen(h.state.nodePosition(id) + h.state.nodeSize(id))};
  return screen.min.x >= h.canvas.min.x && screen.min.y >= h.canvas.min.y && screen.max.x <= h.canvas.max.x &&
         screen.max.y <= h.canvas.max.y;
}

// The far-apart row needs the zoom to drop below 1. The off-to-one-side row needs only a pan. The
// close-together row must not zoom in above 1 even though the nodes would fit larger.
TEST(Navigation, NavigateToContentFitsAllNodes) {
  struct Row {
    const char* name;
    Vec2 a;
    Vec2 b;
    bool zoomsOut;
  };
  const Row rows[] = {
      {"far apart", {-2000.0f, -500.0f}, {3000.0f, 1500.0f}, true},
      {"off to one side", {5000.0f, 5000.0f}, {5200.0f, 5100.0f}, false},
      {"close together: no zoom past 1", {0.0f, 0.0f}, {130.0f, 0.0f}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Harness h;
    h.addNode(kA, row.a);
    h.addNode(kB, row.b);
    h.frameAt({0.0f, 0.0f});
    // A zooming-out row must start with at least one node off screen; otherwise its fit would
    // prove nothing.
    ASSERT_FALSE(onScreen(h, kA) && onScreen(h, kB) && row.zoomsOut);

    // A duration of 0 asks for an immediate fit, so the next frame is expected to already show
    // both nodes.
    h.duringFrame = [](EditorState& s) { s.navigateToContent(0.0f); };
    h.frameAt({0.0f, 0.0f});
    EXPECT_TRUE(onScreen(h, kA));
    EXPECT_TRUE(onScreen(h, kB));
    EXPECT_EQ(h.state.view().zoom < 1.0f, row.zoomsOut);
    EXPECT_LE(h.state.view().zoom, 1.0f);
  }
}

// Two identical harnesses, one fitted at once and one with the default duration, must end at the
// same view.
TEST(Navigation, DefaultDurationAnimatesToTheSameFit) {
  Harness immediate;
  Harness animated;
  for (Harness* h : {&immediate, &animated}) {
    h->addNode(kA, Vec2{-900.0f, 0.0f});
    h->addNode(kB, Vec2{1400.0f, 900.0f});
  }
  // Asked for before the first frame, as the view does at start-up: applied once a frame laid out.
  animated.state.navigateToContent(-1.0f);
  immediate.state.navigateToContent(0.0f);
  immediate.frameAt({0.0f, 0.0f});
  animated.frameAt({0.0f, 0.0f});
  // After the first frame the animated view must still sit at zoom 1, because the fit is
  // approached over time.
  EXPECT_EQ(animated.state.view().zoom, 1.0f) << "an animation does not jump";
  // 60 more frames are expected to be enough to finish the animation. The pan tolerance of 1e-2 is
  // looser than the zoom's 1e-5 because pan is in canvas units far from the origin.
  for (int i = 0; i < 60; ++i) {
    animated.frameAt({0.0f, 0.0f});
  }
  EXPECT_NEAR(animated.state.view().zoom, immediate.state.view().zoom, 1e-5f);
  EXPECT_NEAR(animated.state.view().pan.x, immediate.state.view().pan.x, 1e-2f);
  EXPECT_NEAR(animated.state.view().pan.y, immediate.state.view().pan.y, 1e-2f);
}

TEST(Navigation, CenterNodeOnScreenPutsItsCentreAtTheCanvasCentre) {
  Harness h;
  h.addNode(kA, Vec2{100.0f, 100.0f});
  h.addNode(kB, Vec2{1500.0f, -700.0f});
  h.frameAt({0.0f, 0.0f});
  h.duringFrame = [](EditorState& s) { s.centerNodeOnScreen(kB); };
  h.frameAt({0.0f, 0.0f});
  const Vec2 centre = h.state.view().toScreen(h.state.nodePosition(kB) + h.state.nodeSize(kB) * 0.5f);
  // Exact equality: the node's centre in canvas units, mapped to the screen, must land exactly on
  // the canvas centre.
  EXPECT_EQ(centre, h.canvas.center());
}

}  // namespace
}  // namespace norvale::node_editor::testing
