// Left button gestures: click and rectangle selection, clearing on empty canvas, dragging nodes.
#include <gtest/gtest.h>

#include "editor_harness.h"

namespace norvale::node_editor::testing {
namespace {

const NodeId kA{1};
const NodeId kB{2};
const NodeId kC{3};

// The three nodes are laid out by one frame with the cursor at (700,50), away from all of them.
void threeNodes(Harness& h) {
  h.addNode(kA, Vec2{100.0f, 100.0f});  // 100..220 x 100..160
  h.addNode(kB, Vec2{300.0f, 100.0f});  // 300..420 x 100..160
  h.addNode(kC, Vec2{100.0f, 400.0f});  // 100..220 x 400..460
  h.frameAt({700.0f, 50.0f});
}

// kC is selected before each drag, and it never appears in the expected lists, so a rectangle
// replaces the selection rather than adding to it.
TEST(Selection, RectangleSelectsTheNodesItTouches) {
  struct Row {
    const char* name;
    Vec2 from;
    Vec2 to;
    std::vector<NodeId> expected;
  };
  const Row rows[] = {
      {"over two nodes", {80.0f, 80.0f}, {350.0f, 200.0f}, {kA, kB}},
      {"dragged up and left over two nodes", {350.0f, 200.0f}, {80.0f, 80.0f}, {kA, kB}},
      {"touching one corner", {230.0f, 170.0f}, {210.0f, 150.0f}, {kA}},
      {"over nothing", {500.0f, 300.0f}, {700.0f, 500.0f}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Harness h;
    threeNodes(h);
    h.state.selectNode(kC, false);
    h.drag(MouseButton::Left, row.from, row.to);
    EXPECT_EQ(h.selection(), row.expected);
    NodeId buffer[2];
    // selectedNodes fills the two-slot buffer and returns a count capped at the buffer size; every
    // row here expects at most two nodes.
    EXPECT_EQ(h.state.selectedNodes(buffer), static_cast<int>(std::min<std::size_t>(row.expected.size(), 2)));
    EXPECT_FALSE(h.state.selectionRect()) << "the rectangle ends with the drag";
  }
}

// Each row presets a selection, then clicks once: press in one frame, release in the next, at the
// same point with no travel.
TEST(Selection, ClicksSelectNarrowAndClear) {
  struct Row {
    const char* name;
    std::vector<NodeId> before;
    std::optional<NodeId> clickOn;  // empty canvas when none
    bool ctrl;
    std::vector<NodeId> expected;
  };
  const Row rows[] = {
      {"click on a node selects it alone", {kA}, kB, false, {kB}},
      {"click on one of several selected narrows to it", {kA, kB}, kB, false, {kB}},
      {"ctrl-click adds a node", {kA}, kB, true, {kA, kB}},
      {"ctrl-click removes a selected node", {kA, kB}, kA, true, {kB}},
      {"click on empty canvas clears", {kA, kB}, std::nullopt, false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Harness h;
    threeNodes(h);
    // Passing true adds to the selection, unlike the false at the rectangle test, which replaces
    // it.
    for (NodeId id : row.before) {
      h.state.selectNode(id, true);
    }
    // (600,300) lies outside all three nodes.
    const Vec2 at = row.clickOn ? h.nodeBody(*row.clickOn) : Vec2{600.0f, 300.0f};
    FrameInput input = h.inputAt(at);
    input.ctrl = row.ctrl;
    input.button(MouseButton::Left) = {true, true, false};
    h.frame(input);
    input.button(MouseButton::Left) = {false, false, true};
    h.frame(input);
    EXPECT_EQ(h.selection(), row.expected);
  }
}

// Cursor travel is in screen pixels, so each selected node must move by travel divided by zoom. At
// a zoom of 2, (50,30) would move a node by (25,15).
TEST(Selection, DraggingMovesTheSelectedNodesByTheCursorTravelInCanvasUnits) {
  struct Row {
    const char* name;
    float wheel;  // zoom before the drag
  };
  for (const Row& row : {Row{"zoom 1", 0.0f}, Row{"zoomed in", 3.0f}, Row{"zoomed out", -4.0f}}) {
    SCOPED_TRACE(row.name);
    Harness h;
    threeNodes(h);
    // A wheel of 0 leaves the zoom at 1, giving the unscaled baseline row.
    FrameInput zoom = h.inputAt({0.0f, 0.0f});
    zoom.wheel = row.wheel;
    h.frame(zoom);
    // The zoom is read after the wheel frame, because the expected movement is scaled by the zoom
    // in force during the drag.
    const float scale = h.state.view().zoom;
    h.state.selectNode(kA, false);
    h.state.selectNode(kB, true);
    const Vec2 a = h.state.nodePosition(kA);
    const Vec2 b = h.state.nodePosition(kB);
    const Vec2 c = h.state.nodePosition(kC);

    const Vec2 travel{50.0f, 30.0f};
    h.drag(MouseButton::Left, h.nodeBody(kA), h.nodeBody(kA) + travel);

    EXPECT_EQ(h.selection(), (std::vector<NodeId>{kA, kB})) << "dragging keeps the selection";
    EXPECT_NEAR(h.state.nodePosition(kA).x, a.x + travel.x / scale, 1e-3f);
    EXPECT_NEAR(h.state.nodePosition(kA).y, a.y + travel.y / scale, 1e-3f);
    EXPECT_NEAR(h.state.nodePosition(kB).x, b.x + travel.x / scale, 1e-3f);
    // kC is not selected, so it must not move at all.
    EXPECT_EQ(h.state.nodePosition(kC), c);
  }
}

}  // namespace
}  // namespace norvale::node_editor::testing
