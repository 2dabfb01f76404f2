// Nodes submitted for the first time without a known position are placed clear of the others.
#include <gtest/gtest.h>

#include "editor_harness.h"
#include "node_editor/placement.h"

namespace norvale::node_editor::testing {
namespace {

// The rectangle a node occupies in canvas units, from its current position and laid-out size.
Rect rectOf(const EditorState& state, NodeId id) {
  return Rect::fromPositionSize(state.nodePosition(id), state.nodeSize(id));
}

// Each unordered pair is checked once, since j starts after i; a failure names both node ids.
void expectNoOverlap(const EditorState& state, const std::vector<NodeSpec>& nodes) {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    for (std::size_t j = i + 1; j < nodes.size(); ++j) {
      EXPECT_FALSE(rectOf(state, nodes[i].id).overlaps(rectOf(state, nodes[j].id)))
          << "nodes " << nodes[i].id.get() << " and " << nodes[j].id.get();
    }
  }
}

// Nodes with no position must land clear of every other node, while any given position is kept
// unchanged.
TEST(Placement, NewNodesDoNotCoverExistingOnes) {
  struct Row {
    const char* name;
    std::vector<std::optional<Vec2>> positions;  // none: placed by the editor
    bool oneNodePerFrame;                        // as the view adds them from its menu
  };
  const Row rows[] = {
      {"five new nodes in one frame", {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}, false},
      {"added one per frame", {std::nullopt, std::nullopt, std::nullopt, std::nullopt}, true},
      {"new nodes around fixed ones in the middle",
       {Vec2{340.0f, 270.0f}, Vec2{470.0f, 270.0f}, std::nullopt, std::nullopt},
       false},
      {"a fixed node in the way of the next placement", {std::nullopt, Vec2{520.0f, 280.0f}, std::nullopt}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Harness h;
    // Ids are handed out from 1 in row order, and the check below restarts at 1 to pair each fixed
    // position with its node again.
    std::uint64_t id = 1;
    for (const auto& position : row.positions) {
      h.addNode(NodeId{id++}, position);
      // In per-frame rows each new node is placed after the earlier ones already have a laid-out
      // size and position.
      if (row.oneNodePerFrame) {
        h.frameAt({0.0f, 0.0f});
      }
    }
    // A final frame lays out whatever the rows above have not yet framed.
    h.frameAt({0.0f, 0.0f});
    expectNoOverlap(h.state, h.nodes);
    id = 1;
    for (const auto& position : row.positions) {
      if (position) {
        EXPECT_EQ(h.state.nodePosition(NodeId{id}), *position) << "a known position is kept";
      }
      ++id;
    }
  }
}

// Without the harness, two unpositioned nodes of 200 by 100 are submitted in one frame. The offset
// that endNode returns, added to where the node was drawn, must equal its stored position, so a
// caller can shift what it drew.
TEST(Placement, EndNodeReportsTheMoveOfANewlyPlacedNode) {
  EditorState state(Harness::noFile());
  FrameInput input;
  input.canvas = {{0.0f, 0.0f}, {800.0f, 600.0f}};
  state.beginFrame(input);
  for (std::uint64_t id : {1u, 2u}) {
    const Vec2 drawnAt = state.beginNode(NodeId{id});
    const Vec2 moved = state.endNode({200.0f, 100.0f});
    EXPECT_EQ(drawnAt + moved, state.nodePosition(NodeId{id}));
  }
  state.endFrame();
  EXPECT_FALSE(rectOf(state, NodeId{1}).overlaps(rectOf(state, NodeId{2})));
}

// Occupied spans: x 0..100 and 120..220 at y 0..50, and x 0..100 at y 200..250. The size is 80 by
// 40 and the gap is 10. The wish (10,10) hits the first span; x 110 still hits the second; x 230
// clears both. The wish (105,240) overlaps nothing, but it lies within 10 of the third span's
// right edge at 100, so it is expected at 110. The wish (0,100) spans y 100..140 and keeps at
// least 10 from every span, so it is kept.
TEST(Placement, FreePositionKeepsTheGapAndPrefersTheWish) {
  const std::vector<Rect> occupied = {{{0, 0}, {100, 50}}, {{120, 0}, {220, 50}}, {{0, 200}, {100, 250}}};
  struct Row {
    const char* name;
    Vec2 preferred;
    Vec2 expected;
  };
  const Row rows[] = {
      {"free spot is kept", {0.0f, 100.0f}, {0.0f, 100.0f}},
      {"blocked by a chain of nodes", {10.0f, 10.0f}, {230.0f, 10.0f}},
      {"blocked through the gap only", {105.0f, 240.0f}, {110.0f, 240.0f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(findFreePosition(row.preferred, {80.0f, 40.0f}, occupied, 10.0f), row.expected);
  }
}

}  // namespace
}  // namespace norvale::node_editor::testing
