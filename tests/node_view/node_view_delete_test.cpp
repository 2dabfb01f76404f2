// Deleting nodes with the Delete key and with the context menu's "Delete".
#include <ostream>
#include <string>

#include "node_view/node_view_harness.h"
#include "transform/multiply_node.h"

namespace node_view_testing {
namespace {

// One row of the deletion table; name is both what PrintTo prints and the generated test name, so
// it must be unique and made only of letters, digits and underscores.
struct DeleteCase {
  const char* name;
  bool onMesh;   // else on the first Multiply node
  bool withKey;  // else with the context menu
};

// Lets gtest show a failing row by its name rather than by its raw bytes.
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
  // Joins first's output to second's input a, the link that deleting first must take along.
  drag(pinOnScreen(*first, "vertex values", PinKind::Output), pinOnScreen(*second, "vertex values a", PinKind::Input));
  // Three links: the mesh into each Multiply, plus the one just dragged.
  ASSERT_EQ(linkCount(), 3u);

  Node* target = row.onMesh ? root() : first;
  // Afterwards the node is looked up again by this id, since the pointer may name a deleted node.
  const int targetId = target->id;
  click(titleOnScreen(*target));
  ASSERT_EQ(view->getSelectedNode(), target);

  if (row.withKey) {
    pressDelete();
  } else {
    ImGuiWindow* popup = openContextMenu(*target);
    ASSERT_NE(popup, nullptr);
    const std::optional<ImRect> item = findText(*popup, "Delete");
    // The mesh must offer no Delete item, so nothing is clicked and its row expects no change.
    ASSERT_EQ(item.has_value(), !row.onMesh) << "only deletable nodes offer \"Delete\"";
    if (item) {
      click(item->GetCenter());
    }
  }
  // Two more frames, so the canvas is drawn after the deletion before it is read back.
  idle(2);

  if (row.onMesh) {
    EXPECT_EQ(view->graph().findNode(targetId), root());
    EXPECT_EQ(linkCount(), 3u);
  } else {
    EXPECT_EQ(view->graph().findNode(targetId), nullptr);
    // 3 links, less mesh -> first and first -> second, leaves 1.
    EXPECT_EQ(linkCount(), 1u) << "only mesh -> second is left";
    EXPECT_TRUE(linksInto(*second->findInput("vertex values a")).empty());
    int titles = 0;
    // Counts runs reading exactly "Multiply" on the canvas; with first gone, only second's title
    // is left.
    for (const TextRun& run : drawnText(*canvasWindow())) {
      titles += run.text == "Multiply" ? 1 : 0;
    }
    EXPECT_EQ(titles, 1) << "the canvas no longer draws the deleted node";
  }
  // In all four rows the mesh ends as the one selected node.
  EXPECT_EQ(view->getSelectedNode(), root());
  EXPECT_EQ(selectedCount(), 1);
}

// Every target with every gesture; the lambda turns each row's name into the test's name.
INSTANTIATE_TEST_SUITE_P(Ways, NodeViewDeletion,
                         ::testing::Values(DeleteCase{"MultiplyWithKey", false, true},
                                           DeleteCase{"MultiplyWithMenu", false, false},
                                           DeleteCase{"MeshWithKey", true, true},
                                           DeleteCase{"MeshWithMenu", true, false}),
                         [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace node_view_testing

namespace node_view_testing {
namespace {

// A link is picked where its curve runs: halfway between the output's right end and the input's left
// end, where a curve that leaves and enters horizontally passes.
ImVec2 linkMiddle(const NodeOnScreen& from, std::size_t output, const NodeOnScreen& to, std::size_t input) {
  const ImRect& start = from.outputs[output];
  const ImRect& end = to.inputs[input];
  // E.g. an output ending at x 200, y 100 and an input starting at x 300, y 140 give (250, 120).
  return ImVec2((start.Max.x + end.Min.x) * 0.5f, (start.GetCenter().y + end.GetCenter().y) * 0.5f);
}

class NodeViewLinkDeletion : public NodeViewTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NodeViewLinkDeletion, ClickedLinkGoesAndItsInputIsDisconnected) {
  const bool withKey = GetParam();
  Node* multiply = addFromMenu<MultiplyNode>("Transform", "Multiply");
  ASSERT_NE(multiply, nullptr);
  showAllNodes();
  // The Multiply came with its mesh input already fed by exactly one link.
  const std::vector<const Link*> into = linksInto(*multiply->findInput("mesh"));
  ASSERT_EQ(into.size(), 1u);
  const int linkId = into[0]->id;
  const std::optional<NodeOnScreen> mesh = locate(*root());
  const std::optional<NodeOnScreen> other = locate(*multiply);
  ASSERT_TRUE(mesh && other);
  // Takes the first output line of the mesh node and the first input line of the Multiply as
  // drawn.
  const ImVec2 onLink = linkMiddle(*mesh, 0, *other, 0);

  if (withKey) {
    click(onLink);
    // A link is no node: the mesh node is the one viewed meanwhile.
    EXPECT_EQ(view->getSelectedNode(), root());
    pressDelete();
  } else {
    click(onLink, ImGuiMouseButton_Right);
    ImGuiWindow* popup = topPopup();
    ASSERT_NE(popup, nullptr) << "no popup after a right click on the link";
    std::vector<std::string> lines;
    for (const TextRun& run : drawnText(*popup)) {
      lines.push_back(run.text);
    }
    // Each drawn text run of the popup, in drawing order, must match exactly.
    EXPECT_EQ(lines, (std::vector<std::string>{"Link Context Menu", "ID: 100", "From: Mesh.mesh (ID: 2)",
                                               "To: Multiply.mesh (ID: 4)", "Delete"}));
    const std::optional<ImRect> item = findText(*popup, "Delete");
    ASSERT_TRUE(item);
    click(item->GetCenter());
  }
  idle(2);

  EXPECT_EQ(view->graph().findLink(linkId), nullptr);
  EXPECT_EQ(linkCount(), 0u);
  EXPECT_NE(view->graph().findNode(multiply->id), nullptr) << "only the link goes";
  EXPECT_EQ(selectedCount(), 1);
  // The evaluations since saw the input disconnected.
  EXPECT_EQ(multiply->findInput("mesh")->data, nullptr);
}

// true presses Delete, false uses the context menu; the lambda names the two tests.
INSTANTIATE_TEST_SUITE_P(Ways, NodeViewLinkDeletion, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "DeleteKey" : "ContextMenu");
                         });

}  // namespace
}  // namespace node_view_testing
