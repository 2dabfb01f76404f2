// Right and middle button gestures: a right click opens the context menu of what is under it, a
// right drag pans and opens nothing, the middle button belongs to the 3D view.
#include <gtest/gtest.h>

#include "editor_harness.h"

namespace norvale::node_editor::testing {
namespace {

const NodeId kA{1};
const NodeId kB{2};
const LinkId kLink{100};

// Where the gesture is pressed; Empty keeps the default start (650, 500), which is off both nodes
// (A spans 100..220 by 100..160, B 400..520 by 300..360) and off the link between them.
enum class Target { NodeBody, Pin, LinkMiddle, Empty };

struct GestureCase {
  const char* name;
  MouseButton button;
  Target start;
  Vec2 move;  // screen pixels between press and release
  std::optional<NodeId> contextNode;
  std::optional<LinkId> contextLink;
  // The view's pan after release; a right drag pans by exactly the mouse movement, e.g. (80, -40),
  // and a click or middle drag leaves it at zero.
  Vec2 expectedPan;
};

TEST(RightAndMiddleButton, ClickOpensMenusDragPans) {
  // The (3, -2) jitter still counts as a right click, while moves of 60 pixels or more pan even
  // from a node and then open no menu.
  const GestureCase cases[] = {
      {"right click on a node", MouseButton::Right, Target::NodeBody, {}, kA, std::nullopt, {}},
      {"right click on a pin belongs to its node", MouseButton::Right, Target::Pin, {}, kA, std::nullopt, {}},
      {"right click on a link", MouseButton::Right, Target::LinkMiddle, {}, std::nullopt, kLink, {}},
      {"right click with a jitter under the threshold",
       MouseButton::Right,
       Target::NodeBody,
       {3.0f, -2.0f},
       kA,
       std::nullopt,
       {}},
      {"right click on empty canvas opens no node or link menu",
       MouseButton::Right,
       Target::Empty,
       {},
       std::nullopt,
       std::nullopt,
       {}},
      {"right drag on empty canvas pans",
       MouseButton::Right,
       Target::Empty,
       {80.0f, -40.0f},
       std::nullopt,
       std::nullopt,
       {80.0f, -40.0f}},
      {"right drag from a node pans too",
       MouseButton::Right,
       Target::NodeBody,
       {-60.0f, 30.0f},
       std::nullopt,
       std::nullopt,
       {-60.0f, 30.0f}},
      {"middle drag is ignored", MouseButton::Middle, Target::Empty, {80.0f, 40.0f}, std::nullopt, std::nullopt, {}},
      {"middle click on a node is ignored", MouseButton::Middle, Target::NodeBody, {}, std::nullopt, std::nullopt, {}},
  };
  for (const GestureCase& row : cases) {
    SCOPED_TRACE(row.name);
    Harness h;
    h.addNode(kA, Vec2{100.0f, 100.0f});
    h.addNode(kB, Vec2{400.0f, 300.0f});
    h.links = {{kLink, Harness::output(kA), Harness::input(kB)}};
    // One frame before the gesture submits the scene with the mouse at (700, 50), away from both
    // nodes and the link.
    h.frameAt({700.0f, 50.0f});
    const std::vector<NodeId> selectionBefore = h.selection();

    Vec2 start{650.0f, 500.0f};
    switch (row.start) {
      case Target::NodeBody:
        start = h.nodeBody(kA);
        break;
      case Target::Pin:
        start = h.pinCenter(Harness::input(kA));
        break;
      case Target::LinkMiddle:
        // The link is hit halfway between its two pin centres, a point its curve passes through.
        start = (h.pinCenter(Harness::output(kA)) + h.pinCenter(Harness::input(kB))) * 0.5f;
        break;
      case Target::Empty:
        break;
    }
    const auto reports = h.drag(row.button, start, start + row.move);

    std::optional<NodeId> contextNode;
    std::optional<LinkId> contextLink;
    int menuFrames = 0;
    // Keeps the last menu target reported across all frames and counts the frames that reported
    // one, so a menu opened on press or on two frames fails the checks below.
    for (const FrameReport& r : reports) {
      menuFrames += (r.contextNode || r.contextLink) ? 1 : 0;
      contextNode = r.contextNode ? r.contextNode : contextNode;
      contextLink = r.contextLink ? r.contextLink : contextLink;
    }
    EXPECT_EQ(contextNode, row.contextNode);
    EXPECT_EQ(contextLink, row.contextLink);
    EXPECT_LE(menuFrames, 1);
    if (menuFrames == 1) {
      // When a menu opens, it is reported on the release frame, which is the last report.
      EXPECT_TRUE(reports.back().contextNode || reports.back().contextLink) << "the menu opens on release";
    }
    EXPECT_EQ(h.state.view().pan, row.expectedPan);
    // Neither button may change the node selection, whether it clicks or drags.
    EXPECT_EQ(h.selection(), selectionBefore);
    // A frame after release must not report the node menu again.
    EXPECT_FALSE(h.frameAt(start + row.move).contextNode);
  }
}

}  // namespace
}  // namespace norvale::node_editor::testing
