// The ramp nodes on the seam quad: what they publish and show, refills in place seen by the version,
// a new ramp for a new mesh, and inputs they refuse.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mesh/mesh.h"
#include "mesh/mesh_fixtures.h"
#include "support/node_driver.h"
#include "transform/color_ramp_node.h"
#include "transform/value_ramp_node.h"

namespace {

using Values = std::vector<float>;
using testing_support::updateWith;

// Runs each test for both ramp node types; the fixture only uses members both have:
// params.stopValues, outputs, recompute and updateOutputVersions.
template <class NodeType>
class RampNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mesh = upload();
    node = std::make_unique<NodeType>(nextId);
  }
  // A new Mesh object on each call, so it differs from `mesh` by identity while holding the same
  // data.
  std::shared_ptr<Mesh> upload() const { return std::make_shared<Mesh>(fixtures::seamQuadData()); }
  // The address of the published data; an unchanged address across updates shows a refill in
  // place.
  const void* output() const { return node->outputs[0].data.get(); }
  std::uint64_t version() const { return node->outputs[0].version; }
  // A stop edit as the panel makes it: the value of the last stop, then recompute.
  void editLastStop() {
    // Stop entries alternate position and value, so the last entry is the last stop's value.
    const ParameterEntry& last = node->params.stopValues.entries().back();
    ParameterEntry& entry = node->params.stopValues.entry(last.name);
    // A value ramp holds a float here and a colour ramp a vec3, so the committed value depends on
    // the parameter's type.
    if (std::holds_alternative<FloatParameter>(entry.parameter)) {
      entry.commit(5.0f);
    } else {
      entry.commit(glm::vec3(1.0f, 0.5f, 0.0f));
    }
    // updateOutputVersions is called right after recompute, so version() reflects the edit.
    node->recompute();
    node->updateOutputVersions();
  }

  int nextId = 1;
  std::shared_ptr<Mesh> mesh;
  std::unique_ptr<NodeType> node;
};

using RampNodes = ::testing::Types<ColorRampNode, ValueRampNode>;
TYPED_TEST_SUITE(RampNodeTest, RampNodes);

TYPED_TEST(RampNodeTest, RefillsInPlaceWhileTheMeshStaysAndTheVersionFollowsTheContents) {
  updateWith(*this->node, {this->mesh, std::make_shared<Values>(Values{0, 1, 2, 3})});
  const void* first = this->output();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(this->node->drawable(), nullptr);
  const std::uint64_t version = this->version();

  // Reversed input, but the default stops share one value, so every vertex maps to the same result
  // and the version stays.
  updateWith(*this->node, {this->mesh, std::make_shared<Values>(Values{3, 2, 1, 0})});
  EXPECT_EQ(this->output(), first) << "refilled in place";
  EXPECT_EQ(this->version(), version) << "default stops: the same output, so the same version";

  this->editLastStop();
  EXPECT_EQ(this->output(), first);
  EXPECT_NE(this->version(), version) << "a stop edit changes the output in place";

  // Same data, different Mesh object: the ramp is rebuilt, so the output moves to new storage.
  updateWith(*this->node, {this->upload(), std::make_shared<Values>(Values{3, 2, 1, 0})});
  EXPECT_NE(this->output(), first) << "a new mesh makes a new ramp";
}

TYPED_TEST(RampNodeTest, MissingOrForeignValuesClearTheOutputAndTheDrawable) {
  struct Case {
    const char* name;
    std::shared_ptr<Values> values;
    const char* refusal;
  };
  // Missing values clear the node with an empty refusal; six values against the seam quad's four
  // vertices are refused with a message.
  const Case cases[] = {
      {"missing", nullptr, ""},
      {"another mesh's values", std::make_shared<Values>(Values{1, 2, 3, 4, 5, 6}),
       "Inputs from different meshes: 6 values for 4 vertices."},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Each case starts from a published output so that its clearing can be seen.
    updateWith(*this->node, {this->mesh, std::make_shared<Values>(Values{0, 1, 2, 3})});
    ASSERT_NE(this->output(), nullptr);
    updateWith(*this->node, {this->mesh, row.values});
    EXPECT_EQ(this->output(), nullptr);
    EXPECT_EQ(this->version(), 0u);
    EXPECT_EQ(this->node->drawable(), nullptr);
    EXPECT_EQ(this->node->ramp(), nullptr);
    EXPECT_EQ(this->node->refusal(), row.refusal);
  }
}

TEST(ColorRampNode, PublishesOneColourPerVertexAndShowsItAtEveryIndex) {
  int nextId = 1;
  ColorRampNode node(nextId);
  EXPECT_EQ(node.outputs[0].name, "vertex colors");
  ResizableParameterGroup& stops = node.params.stopValues;
  // Stops become 0 for black and 1 for red. The input 10, 20, 15, 10 normalised over its range
  // 10..20 is 0, 1, 0.5, 0, which gives black, red, half red and black.
  stops.entry("position 1").commit(1.0f);
  stops.entry("color 0").commit(glm::vec3(0.0f));
  stops.entry("color 1").commit(glm::vec3(1.0f, 0.0f, 0.0f));
  updateWith(node,
             {std::make_shared<Mesh>(fixtures::seamQuadData()), std::make_shared<Values>(Values{10, 20, 15, 10})});

  const glm::vec3 black(0.0f);
  const glm::vec3 red(1.0f, 0.0f, 0.0f);
  const glm::vec3 half(0.5f, 0.0f, 0.0f);
  EXPECT_EQ(*testing_support::published<std::vector<glm::vec3>>(node),
            (std::vector<glm::vec3>{black, red, half, black}));
  const auto* drawable = dynamic_cast<const ColorRampDrawable*>(node.drawable());
  ASSERT_NE(drawable, nullptr);
  // Attribute indices 4 and 5 are the seam copies of vertices 1 and 2.
  EXPECT_EQ(drawable->attributeColors(), (std::vector<glm::vec3>{black, red, half, black, red, half}));
}

}  // namespace
