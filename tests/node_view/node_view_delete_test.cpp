// Deleting nodes with the Delete key and with the context menu's "Delete".
#include <ostream>
#include <string>

#include "node_view/node_view_harness.h"
#include "transform/multiply_node.h"

namespace node_view_testing {
namespace {

struct DeleteCase {
  const char* name;
  bool onMesh;   // else on the first Multiply node
  bool withKey;  // else with the context menu
};

void PrintTo(const DeleteCase& row, std::ostream* out) {
  *out << row.name;
}

class NodeViewDeletion : public NodeViewTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(NodeViewDeletion, SelectedNodeGoesWithItsLinksUnlessItIsTheMesh) {
  const DeleteCase& row = GetParam();
  // first -> second, both fed by the mesh: the first has a link in and a link out.
  Node* first = addFromMenu<MultiplyNode>("Transform", "Multiply");
  Node* second = addFromMenu<MultiplyNode>("Transform", "Multiply");
  ASSERT_TRUE(first && second);
  showAllNodes();
  drag(pinOnScreen(*first, "vertex values", PinKind::Output), pinOnScreen(*second, "vertex values a", PinKind::Input));
  ASSERT_EQ(linkCount(), 3u);

  Node* target = row.onMesh ? root() : first;
  const int targetId = target->id;
  click(titleOnScreen(*target));
  ASSERT_EQ(view->getSelectedNode(), target);

  if (row.withKey) {
    pressDelete();
  } else {
    ImGuiWindow* popup = openContextMenu(*target);
    ASSERT_NE(popup, nullptr);
    const std::optional<ImRect> item = findText(*popup, "Delete");
    ASSERT_EQ(item.has_value(), !row.onMesh) << "only deletable nodes offer \"Delete\"";
    if (item) {
      click(item->GetCenter());
    }
  }
  idle(2);

  if (row.onMesh) {
    EXPECT_EQ(view->graph().findNode(targetId), root());
    EXPECT_EQ(linkCount(), 3u);
  } else {
    EXPECT_EQ(view->graph().findNode(targetId), nullptr);
    EXPECT_EQ(linkCount(), 1u) << "only mesh -> second is left";
    EXPECT_TRUE(linksInto(*second->findInput("vertex values a")).empty());
    int titles = 0;
    for (const TextRun& run : drawnText(*canvasWindow())) {
      titles += run.text == "Multiply" ? 1 : 0;
    }
    EXPECT_EQ(titles, 1) << "the canvas no longer draws the deleted node";
  }
  EXPECT_EQ(view->getSelectedNode(), root());
  EXPECT_EQ(selectedCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, NodeViewDeletion,
                         ::testing::Values(DeleteCase{"MultiplyWithKey", false, true},
                                           DeleteCase{"MultiplyWithMenu", false, false},
                                           DeleteCase{"MeshWithKey", true, true},
                                           DeleteCase{"MeshWithMenu", true, false}),
                         [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace node_view_testing
