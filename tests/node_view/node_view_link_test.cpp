// Links dragged with the mouse from pin to pin: what is linked, what is refused, what is replaced.
#include <string>

#include "node_view/node_view_harness.h"
#include "transform/multiply_node.h"

namespace node_view_testing {
namespace {

// The mesh node and three Multiply nodes, all in view; the last one added is selected.
class NodeViewLinking : public NodeViewTest {
 protected:
  void SetUp() override {
    NodeViewTest::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    for (Node*& node : multiply) {
      node = addFromMenu<MultiplyNode>("Transform", "Multiply");
      ASSERT_NE(node, nullptr);
    }
    showAllNodes();
  }

  Node* node(int index) const { return index < 0 ? root() : multiply[index]; }

  Node* multiply[3] = {};
};

const ImVec4 kAcceptColor(128 / 255.0f, 1.0f, 128 / 255.0f, 1.0f);
const ImVec4 kRejectColor(1.0f, 128 / 255.0f, 128 / 255.0f, 1.0f);

struct PinEnd {
  int node;  // index into the Multiply nodes, -1 for the mesh node
  const char* pin;
  PinKind kind;
};

struct DragCase {
  const char* name;
  PinEnd from;
  PinEnd to;
  bool links;
};

// The usual way to chain nodes: the node just linked to is selected, and the next link starts from
// its own output.
TEST_F(NodeViewLinking, ADragFromThePinOfTheSelectedNodeLinksInsteadOfMovingIt) {
  click(titleOnScreen(*node(1)));
  ASSERT_EQ(view->getSelectedNode(), node(1));
  const ImVec2 titleBefore = titleOnScreen(*node(1));
  drag(pinOnScreen(*node(1), "vertex values", PinKind::Output),
       pinOnScreen(*node(0), "vertex values a", PinKind::Input));
  ASSERT_EQ(linksInto(*node(0)->findInput("vertex values a")).size(), 1u);
  EXPECT_EQ(titleOnScreen(*node(1)).x, titleBefore.x) << "the node moved instead";
}

TEST_F(NodeViewLinking, DragFromOutputToInputOfTheSameTypeOnlyLinks) {
  // In order: the first row's link stays, so the cycle row has something to close.
  const DragCase rows[] = {
      {"output to input", {1, "vertex values", PinKind::Output}, {0, "vertex values a", PinKind::Input}, true},
      {"closing a cycle", {0, "vertex values", PinKind::Output}, {1, "vertex values b", PinKind::Input}, false},
      {"input to output", {0, "vertex values b", PinKind::Input}, {2, "vertex values", PinKind::Output}, false},
      {"within one node", {1, "vertex values", PinKind::Output}, {1, "vertex values b", PinKind::Input}, false},
      {"mesh into a value input", {-1, "mesh", PinKind::Output}, {2, "vertex values a", PinKind::Input}, false},
      {"values into a mesh input", {2, "vertex values", PinKind::Output}, {0, "mesh", PinKind::Input}, false},
  };
  for (const DragCase& row : rows) {
    SCOPED_TRACE(row.name);
    click(titleOnScreen(*node(2)));
    ASSERT_EQ(view->getSelectedNode(), node(2));
    const std::size_t before = linkCount();
    Pin* start = node(row.from.node)->findOutput(row.from.pin);
    Pin* end = node(row.to.node)->findInput(row.to.pin);
    if (row.from.kind == PinKind::Input) {
      start = node(row.from.node)->findInput(row.from.pin);
      end = node(row.to.node)->findOutput(row.to.pin);
    }
    ASSERT_TRUE(start && end);

    pressAndMove(pinOnScreen(*node(row.from.node), row.from.pin, row.from.kind),
                 pinOnScreen(*node(row.to.node), row.to.pin, row.to.kind));
    // Over the end pin, before the release, the dragged link shows the verdict.
    EXPECT_TRUE(drawnInColor(*canvasWindow(), row.links ? kAcceptColor : kRejectColor));
    EXPECT_FALSE(drawnInColor(*canvasWindow(), row.links ? kRejectColor : kAcceptColor));
    release();

    if (row.links) {
      EXPECT_EQ(linkCount(), before + 1);
      const std::vector<const Link*> into = linksInto(*end);
      ASSERT_EQ(into.size(), 1u);
      EXPECT_EQ(into[0]->startPin, start);
      EXPECT_EQ(view->getSelectedNode(), node(row.to.node)) << "the downstream node is selected";
    } else {
      EXPECT_EQ(linkCount(), before);
      EXPECT_EQ(view->getSelectedNode(), node(2));
    }
    EXPECT_EQ(selectedCount(), 1);
  }
}

TEST_F(NodeViewLinking, DragOntoAnOccupiedInputReplacesItsLink) {
  const Pin& input = *node(0)->findInput("vertex values a");
  drag(pinOnScreen(*node(1), "vertex values", PinKind::Output),
       pinOnScreen(*node(0), "vertex values a", PinKind::Input));
  std::vector<const Link*> into = linksInto(input);
  ASSERT_EQ(into.size(), 1u);
  const int firstId = into[0]->id;
  const std::size_t links = linkCount();

  drag(pinOnScreen(*node(2), "vertex values", PinKind::Output),
       pinOnScreen(*node(0), "vertex values a", PinKind::Input));
  into = linksInto(input);
  ASSERT_EQ(into.size(), 1u);
  EXPECT_EQ(into[0]->startPin, node(2)->findOutput("vertex values"));
  EXPECT_NE(into[0]->id, firstId);
  EXPECT_EQ(linkCount(), links);
  EXPECT_EQ(view->getSelectedNode(), node(0));
}

}  // namespace
}  // namespace node_view_testing
