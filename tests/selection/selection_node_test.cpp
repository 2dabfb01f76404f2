// The selection nodes on the seam quad (four merged vertices, two of them with two attribute
// indices): what they publish, how edits reach the output versions, and inputs they refuse.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mesh/mesh.h"
#include "mesh/mesh_fixtures.h"
#include "selection/random/random_selection_node.h"
#include "selection/threshold/threshold_selection_node.h"
#include "support/node_driver.h"

namespace {

using Values = std::vector<float>;
using testing_support::published;
using testing_support::updateWith;

// Each test builds a fresh seam-quad mesh and threshold node; nextId goes to the node's
// constructor, and outputs 0 and 1 are the vertex set and the mask.
class ThresholdSelectionNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mesh = std::make_shared<Mesh>(fixtures::seamQuadData());
    node = std::make_unique<ThresholdSelectionNode>(nextId);
  }

  // The version counter of one output, read to tell whether an edit republished it.
  std::uint64_t version(std::size_t output) const { return node->outputs[output].version; }

  int nextId = 1;
  std::shared_ptr<Mesh> mesh;
  std::unique_ptr<ThresholdSelectionNode> node;
};

TEST_F(ThresholdSelectionNodeTest, PublishesTheSetAndTheMaskAndShowsSelectedVerticesRed) {
  // Inputs are the mesh, then one value per merged vertex. With the node's default threshold, 0.9
  // and 0.7 pass and 0.0 and 0.2 do not, so vertices 1 and 3 are selected.
  updateWith(*node, {mesh, std::make_shared<Values>(Values{0.0f, 0.9f, 0.2f, 0.7f})});
  const auto* selection = published<VertexSet>(*node, 0);
  const auto* mask = published<Values>(*node, 1);
  ASSERT_NE(selection, nullptr);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(selection->size(), 2u);
  EXPECT_TRUE(selection->contains(1));
  EXPECT_TRUE(selection->contains(3));
  EXPECT_EQ(*mask, (Values{0, 1, 0, 1}));

  auto* drawable = dynamic_cast<SelectionDrawable*>(node->drawable());
  ASSERT_NE(drawable, nullptr);
  // Attribute index 4 is the seam copy of vertex 1: it must be red as well.
  const glm::vec3 red = SelectionDrawable::selectedColor;
  const glm::vec3 grey = SelectionDrawable::unselectedColor;
  // Colors go per attribute index, six of them for four vertices, so a seam vertex's extra copy
  // must take that vertex's color too.
  EXPECT_EQ(drawable->attributeColors(), (std::vector<glm::vec3>{grey, red, grey, red, red, grey}));
}

TEST_F(ThresholdSelectionNodeTest, WireframeChangesOnlyTheDisplayWhileThresholdReselects) {
  updateWith(*node, {mesh, std::make_shared<Values>(Values{0.0f, 0.9f, 0.2f, 0.7f})});
  const std::uint64_t selectionVersion = version(0);
  const std::uint64_t maskVersion = version(1);
  const auto* drawable = dynamic_cast<const MeshColorDrawable*>(node->drawable());
  ASSERT_NE(drawable, nullptr);

  // What the panel does: a reported edit re-runs the selection.
  if (node->params.view.entry("wireframe").commit(true)) {
    node->recompute();
  }
  // Versions are compared only after updateOutputVersions, which the test calls after each edit.
  node->updateOutputVersions();
  EXPECT_TRUE(drawable->isWireframe());
  // A view-only edit must leave both outputs unrepublished, even though the panel path may have
  // re-run the selection.
  EXPECT_EQ(version(0), selectionVersion);
  EXPECT_EQ(version(1), maskVersion);

  // Lowering the threshold to 0.1 lets vertex 2's 0.2 pass as well, so both outputs change and the
  // mask becomes 0, 1, 1, 1.
  if (node->params.selection.entry("threshold").commit(0.1f)) {
    node->recompute();
  }
  node->updateOutputVersions();
  EXPECT_NE(version(0), selectionVersion);
  EXPECT_NE(version(1), maskVersion);
  EXPECT_EQ(*published<Values>(*node, 1), (Values{0, 1, 1, 1})) << "re-selected in place";
}

TEST_F(ThresholdSelectionNodeTest, ValuesOfAnotherMeshAreRefusedWithAReason) {
  auto matching = std::make_shared<Values>(Values{0.0f, 0.9f, 0.2f, 0.7f});
  struct Case {
    const char* name;
    std::shared_ptr<Values> values;
    const char* refusal;
  };
  // Lengths 3 and 6 against 4 vertices give a reason naming both counts; a missing input clears
  // every output but gives no reason.
  const Case cases[] = {
      {"too short", std::make_shared<Values>(Values{1, 1, 1}),
       "Inputs from different meshes: 3 values for 4 vertices."},
      {"too long", std::make_shared<Values>(Values(6, 1.0f)), "Inputs from different meshes: 6 values for 4 vertices."},
      {"missing", nullptr, ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Each row starts from matching inputs so the refusal is seen replacing a published result.
    updateWith(*node, {mesh, matching});
    ASSERT_NE(published<VertexSet>(*node, 0), nullptr);
    updateWith(*node, {mesh, row.values});
    EXPECT_EQ(published<VertexSet>(*node, 0), nullptr);
    EXPECT_EQ(published<Values>(*node, 1), nullptr);
    EXPECT_EQ(node->drawable(), nullptr);
    EXPECT_EQ(node->model(), nullptr);
    EXPECT_EQ(node->refusal(), row.refusal);
  }
  updateWith(*node, {mesh, matching});
  EXPECT_NE(published<VertexSet>(*node, 0), nullptr);
  EXPECT_EQ(node->refusal(), "") << "matching inputs clear the reason";
}

// A downstream pin may hold the selection after the node, the mesh node and the values are gone.
TEST_F(ThresholdSelectionNodeTest, PublishedSelectionKeepsItsMeshAlive) {
  updateWith(*node, {mesh, std::make_shared<Values>(Values{1, 1, 1, 1})});
  // A copy of the output pin's data stands for the downstream pin's own reference.
  const PinData downstream = node->outputs[0].data;
  const std::weak_ptr<Mesh> meshAlive = mesh;
  node.reset();
  mesh.reset();
  // The mesh outlives both the node and the test's pointer, so the published selection holds its
  // own reference to it.
  EXPECT_FALSE(meshAlive.expired());
  const auto* selection = static_cast<const VertexSet*>(downstream.get());
  EXPECT_EQ(selection->mesh.vertices().size(), 4u);
  EXPECT_EQ(selection->size(), 4u);
}

// Input 1 carries the acceptance values; with all four at 1, asking for 1 vertex and then 4
// selects exactly that many.
TEST(RandomSelectionNode, EditingVerticesReselectsAndChangesBothVersions) {
  auto mesh = std::make_shared<Mesh>(fixtures::seamQuadData());
  int nextId = 1;
  RandomSelectionNode node(nextId);
  EXPECT_EQ(node.inputs[1].name, "acceptance probability");
  node.params.selection.entry("vertices").commit(1);
  updateWith(node, {mesh, std::make_shared<Values>(Values{1, 1, 1, 1})});
  ASSERT_EQ(published<VertexSet>(node, 0)->size(), 1u);
  const std::uint64_t selectionVersion = node.outputs[0].version;
  const std::uint64_t maskVersion = node.outputs[1].version;

  if (node.params.selection.entry("vertices").commit(4)) {
    node.recompute();
  }
  // Changing the count re-selects, so both the set and the mask must get new versions.
  node.updateOutputVersions();
  EXPECT_EQ(published<VertexSet>(node, 0)->size(), 4u);
  EXPECT_NE(node.outputs[0].version, selectionVersion);
  EXPECT_NE(node.outputs[1].version, maskVersion);
}

}  // namespace
