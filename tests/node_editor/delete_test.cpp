// Deleting nodes and links: with the Delete key on the selection or from a context menu, each
// object is reported once, links go with their node, and a rejected node stays.
#include <gtest/gtest.h>

#include "editor_harness.h"

namespace norvale::node_editor::testing {
namespace {

const NodeId kRoot{1};
const NodeId kB{2};
const NodeId kC{3};
const LinkId kRootToB{100};
const LinkId kBToC{101};

// Root -> B -> C, laid out; the view refuses to delete the root.
void chain(Harness& h) {
  h.addNode(kRoot, Vec2{50.0f, 100.0f});
  h.addNode(kB, Vec2{300.0f, 100.0f});
  h.addNode(kC, Vec2{550.0f, 100.0f});
  h.links = {{kRootToB, Harness::output(kRoot), Harness::input(kB)}, {kBToC, Harness::output(kB), Harness::input(kC)}};
  h.undeletable = {kRoot};
  h.frameAt({700.0f, 500.0f});
}

enum class Trigger { DeleteKey, NodeMenu };

TEST(Delete, NodeIsReportedOnceWithItsLinksWhateverTheTrigger) {
  struct Row {
    const char* name;
    Trigger trigger;
  };
  const Row rows[] = {{"Delete key on the selection", Trigger::DeleteKey}, {"context menu", Trigger::NodeMenu}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Harness h;
    chain(h);
    FrameReport report;
    if (row.trigger == Trigger::DeleteKey) {
      h.state.selectNode(kB, false);
      report = h.pressDelete();
    } else {
      // The menu item runs inside the frame, before the deletion handlers.
      h.duringFrame = [](EditorState& s) { EXPECT_TRUE(s.deleteNode(kB)); };
      report = h.frameAt({700.0f, 500.0f});
      h.duringFrame = nullptr;
    }
    EXPECT_EQ(report.deletedNodes, std::vector<NodeId>{kB});
    EXPECT_EQ(report.deletedLinks, (std::vector<LinkId>{kRootToB, kBToC}));
    EXPECT_TRUE(h.selection().empty());

    const FrameReport next = h.frameAt({700.0f, 500.0f});
    EXPECT_TRUE(next.deletedNodes.empty());
    EXPECT_TRUE(next.deletedLinks.empty());
    // Gone from hit testing: a click where it was hits empty canvas.
    h.click(MouseButton::Left, {360.0f, 112.0f});
    EXPECT_TRUE(h.selection().empty());
  }
}

TEST(Delete, RejectedNodeStaysAndIsNotReportedAgain) {
  Harness h;
  chain(h);
  h.state.selectNode(kRoot, false);
  const Vec2 before = h.state.nodePosition(kRoot);

  EXPECT_EQ(h.pressDelete().deletedNodes, std::vector<NodeId>{kRoot});
  for (int i = 0; i < 3; ++i) {
    const FrameReport later = h.frameAt({700.0f, 500.0f});
    EXPECT_TRUE(later.deletedNodes.empty());
    EXPECT_TRUE(later.deletedLinks.empty());
  }
  EXPECT_EQ(h.state.nodePosition(kRoot), before);
  h.state.clearSelection();
  h.click(MouseButton::Left, h.nodeBody(kRoot));
  EXPECT_EQ(h.selection(), std::vector<NodeId>{kRoot});
}

TEST(Delete, LinkFromMenuOrSelectionIsReportedOnce) {
  struct Row {
    const char* name;
    bool fromMenu;
  };
  for (const Row& row : {Row{"menu", true}, Row{"selected link and Delete key", false}}) {
    SCOPED_TRACE(row.name);
    Harness h;
    chain(h);
    FrameReport report;
    if (row.fromMenu) {
      h.duringFrame = [](EditorState& s) { EXPECT_TRUE(s.deleteLink(kBToC)); };
      report = h.frameAt({700.0f, 500.0f});
      h.duringFrame = nullptr;
    } else {
      // Halfway between B's output and C's input the curve passes through the midpoint.
      const Vec2 mid = (h.pinCenter(Harness::output(kB)) + h.pinCenter(Harness::input(kC))) * 0.5f;
      h.click(MouseButton::Left, mid);
      ASSERT_TRUE(h.state.isLinkSelected(kBToC));
      report = h.pressDelete();
    }
    EXPECT_TRUE(report.deletedNodes.empty());
    EXPECT_EQ(report.deletedLinks, std::vector<LinkId>{kBToC});
    EXPECT_TRUE(h.frameAt({700.0f, 500.0f}).deletedLinks.empty());
    EXPECT_EQ(h.links.size(), 1u);
  }
}

TEST(Delete, NothingSelectedOrUnknownIdsReportNothing) {
  Harness h;
  chain(h);
  h.state.clearSelection();
  const FrameReport keyReport = h.pressDelete();
  EXPECT_TRUE(keyReport.deletedNodes.empty());
  EXPECT_TRUE(keyReport.deletedLinks.empty());
  EXPECT_FALSE(h.state.deleteNode(NodeId{77}));
  EXPECT_FALSE(h.state.deleteLink(LinkId{77}));
  EXPECT_FALSE(h.state.beginDelete());
  h.state.endDelete();
}

}  // namespace
}  // namespace norvale::node_editor::testing
