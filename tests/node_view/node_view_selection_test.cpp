// Selection with the mouse: exactly one node is selected at any time.
#include "node_view/node_view_harness.h"
#include "transform/multiply_node.h"

namespace node_view_testing {
namespace {

class NodeViewSelection : public NodeViewTest {
 protected:
  void SetUp() override {
    NodeViewTest::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    multiply = addFromMenu<MultiplyNode>("Transform", "Multiply");
    ASSERT_NE(multiply, nullptr);
    showAllNodes();
  }

  Node* multiply = nullptr;
};

TEST_F(NodeViewSelection, RectangleOverTwoNodesKeepsTheSecondTheEditorReports) {
  click(titleOnScreen(*root()));
  ASSERT_EQ(view->getSelectedNode(), root());
  const std::optional<NodeOnScreen> mesh = locate(*root());
  const std::optional<NodeOnScreen> other = locate(*multiply);
  ASSERT_TRUE(mesh && other);
  ImRect both = mesh->bounds;
  both.Add(other->bounds);
  both.Expand(16.0f);
  ASSERT_TRUE(canvasClip().Contains(both));

  drag(both.Min, both.Max);
  // The rectangle meets the nodes in drawing order, mesh first.
  EXPECT_EQ(view->getSelectedNode(), multiply);
  EXPECT_EQ(selectedCount(), 1);
  idle(2);
  EXPECT_EQ(view->getSelectedNode(), multiply);
  EXPECT_EQ(selectedCount(), 1);

  // The editor's selection was narrowed too: dragging the kept node leaves the mesh node where it was.
  const ImVec2 meshBefore = locate(*root())->title.Min;
  const ImVec2 grip = titleOnScreen(*multiply);
  drag(grip, ImVec2(grip.x + 40.0f, grip.y));
  EXPECT_NEAR(locate(*multiply)->title.Min.x, other->title.Min.x + 40.0f, 1.0f);
  EXPECT_EQ(locate(*root())->title.Min.x, meshBefore.x);
  EXPECT_EQ(locate(*root())->title.Min.y, meshBefore.y);
}

TEST_F(NodeViewSelection, ClickOnEmptyCanvasSelectsTheMesh) {
  ASSERT_EQ(view->getSelectedNode(), multiply);
  ASSERT_TRUE(findText(*window("Params"), "Multiply"));
  click(emptyCanvasPoint());
  EXPECT_EQ(view->getSelectedNode(), root());
  EXPECT_EQ(selectedCount(), 1);
  // "Params" and the 3D view show the mesh node.
  EXPECT_TRUE(findText(*window("Params"), "Mesh"));
  EXPECT_FALSE(findText(*window("Params"), "Multiply"));
  ASSERT_NE(root()->drawable(), nullptr);
  EXPECT_EQ(view->selectedDrawable(), root()->drawable());
}

}  // namespace
}  // namespace node_view_testing
