// Dragging a link out of a pin: what the create queries report, when accept succeeds, and the
// feedback drawn on the dragged link.
#include <gtest/gtest.h>

#include "editor_harness.h"

namespace norvale::node_editor::testing {
namespace {

const NodeId kA{1};
const NodeId kB{2};

struct CreateCase {
  const char* name;
  PinId from;
  std::optional<PinId> to;  // release over this pin, or over empty canvas
  bool viewAccepts;
  std::optional<std::pair<PinId, PinId>> expectedQuery;
  bool expectAccepted;
};

// Two nodes apart, laid out, with the view accepting or rejecting every pair.
void twoNodes(Harness& h, bool viewAccepts) {
  h.addNode(kA, Vec2{100.0f, 100.0f});
  h.addNode(kB, Vec2{400.0f, 300.0f});
  h.linksAllowed = viewAccepts;
  h.frameAt({700.0f, 50.0f});
}

TEST(CreateLink, QueriesReportTheDragOriginFirstAndAcceptOnlyOnRelease) {
  const CreateCase cases[] = {
      {"output to input", Harness::output(kA), Harness::input(kB), true,
       std::pair{Harness::output(kA), Harness::input(kB)}, true},
      {"input to output", Harness::input(kB), Harness::output(kA), true,
       std::pair{Harness::input(kB), Harness::output(kA)}, true},
      {"release over empty canvas", Harness::output(kA), std::nullopt, true, std::nullopt, false},
      {"view rejects the pair", Harness::output(kA), Harness::output(kB), false,
       std::pair{Harness::output(kA), Harness::output(kB)}, false},
  };
  for (const CreateCase& row : cases) {
    SCOPED_TRACE(row.name);
    Harness h;
    twoNodes(h, row.viewAccepts);

    const Vec2 from = h.pinCenter(row.from);
    const Vec2 to = row.to ? h.pinCenter(*row.to) : Vec2{600.0f, 100.0f};
    const auto reports = h.drag(MouseButton::Left, from, to);

    for (std::size_t i = 0; i < reports.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(reports[i].creating);
      const bool release = i + 1 == reports.size();
      const bool overTarget = i + 1 >= reports.size() - 1;  // the last move lands on the target
      EXPECT_EQ(reports[i].newLink, overTarget ? row.expectedQuery : std::nullopt);
      EXPECT_EQ(reports[i].accepted, release && row.expectAccepted);
    }
    const FrameReport after = h.frameAt(to);
    EXPECT_FALSE(after.creating);
    EXPECT_FALSE(after.newLink);
  }
}

TEST(CreateLink, DraggedLinkShowsTheViewsFeedbackColour) {
  struct Row {
    const char* name;
    bool viewAccepts;
    Color expected;
  };
  const Row rows[] = {{"accepted pair", true, kAcceptColor}, {"rejected pair", false, kRejectColor}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Harness h;
    twoNodes(h, row.viewAccepts);
    FrameInput input = h.inputAt(h.pinCenter(Harness::output(kA)));
    input.button(MouseButton::Left) = {true, true, false};
    h.frame(input);
    input = h.inputAt(h.pinCenter(Harness::input(kB)));
    input.button(MouseButton::Left) = {true, false, false};
    h.frame(input);

    const auto dragged = h.state.draggedLink();
    ASSERT_TRUE(dragged);
    EXPECT_EQ(dragged->color, row.expected);
    // The loose end snaps to the hovered pin's pivot (its centre, with the default alignment).
    EXPECT_EQ(dragged->curve.points[3], h.pinCenter(Harness::input(kB)));
  }
}

}  // namespace
}  // namespace norvale::node_editor::testing
