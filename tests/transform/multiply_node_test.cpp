// The Multiply node on a small quad: products vertex by vertex, inputs of another length refused with
// a reason, in-place refills seen by the version, and missing inputs clearing the output.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mesh/mesh.h"
#include "support/node_driver.h"
#include "transform/multiply_node.h"

namespace {

using Values = std::vector<float>;

// Four vertices, so every values input must hold exactly 4 entries to be accepted.
std::shared_ptr<Mesh> quad() {
  MeshData data;
  data.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  data.normals.assign(4, glm::vec3(0, 0, 1));
  data.triangleIndices = {0, 1, 2, 0, 2, 3};
  return std::make_shared<Mesh>(std::move(data));
}

class MultiplyNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mesh = quad();
    node = std::make_unique<MultiplyNode>(nextId);
  }

  // One update as the graph makes it.
  void evaluate(std::shared_ptr<Mesh> meshInput, std::shared_ptr<Values> a, std::shared_ptr<Values> b) {
    // Inputs in pin order: mesh, vertex values a, vertex values b.
    testing_support::updateWith(*node, {meshInput, a, b});
  }
  const Values* output() const { return testing_support::published<Values>(*node); }

  int nextId = 1;
  std::shared_ptr<Mesh> mesh;
  std::unique_ptr<MultiplyNode> node;
};

TEST_F(MultiplyNodeTest, MultipliesVertexByVertex) {
  // Products vertex by vertex: 1*2=2, 2*0.5=1, 3*-1=-3, 4*0=0.
  evaluate(mesh, std::make_shared<Values>(Values{1, 2, 3, 4}), std::make_shared<Values>(Values{2, 0.5f, -1, 0}));
  ASSERT_NE(output(), nullptr);
  EXPECT_EQ(*output(), (Values{2, 1, -3, 0}));
  EXPECT_NE(node->drawable(), nullptr);
  EXPECT_EQ(node->inputProblem, "");
}

TEST_F(MultiplyNodeTest, InputsOfAnotherLengthThanTheMeshAreRefusedWithTheirName) {
  struct Case {
    Values a, b;
    const char* problem;
  };
  // The problem names the first input whose length differs, a before b: in the third case both are
  // short, yet only a is reported.
  const Case cases[] = {
      {{1, 2, 3, 4}, {2, 0.5f, -1}, "Input \"vertex values b\" does not match the mesh: 3 values for 4 vertices."},
      {{1, 2, 3, 4, 5}, {1, 1, 1, 1}, "Input \"vertex values a\" does not match the mesh: 5 values for 4 vertices."},
      {{1}, {1, 1}, "Input \"vertex values a\" does not match the mesh: 1 values for 4 vertices."},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.problem);
    // A valid update first, so each case shows a published output being cleared rather than never
    // made.
    evaluate(mesh, std::make_shared<Values>(Values{1, 1, 1, 1}), std::make_shared<Values>(Values{1, 1, 1, 1}));
    ASSERT_NE(output(), nullptr);
    evaluate(mesh, std::make_shared<Values>(row.a), std::make_shared<Values>(row.b));
    EXPECT_EQ(output(), nullptr);
    EXPECT_EQ(node->drawable(), nullptr);
    EXPECT_EQ(node->inputProblem, row.problem);
  }
}

TEST_F(MultiplyNodeTest, RefillInPlaceChangesTheVersionOnlyWhenValuesChange) {
  auto a = std::make_shared<Values>(Values{1, 2, 3, 4});
  auto b = std::make_shared<Values>(Values{1, 1, 1, 1});
  evaluate(mesh, a, b);
  const Values* first = output();
  const std::uint64_t version = node->outputs[0].version;

  // Fresh copies with equal values: the shared_ptrs differ but the mesh is the same, so the buffer
  // is reused and the version must not move.
  evaluate(mesh, std::make_shared<Values>(*a), std::make_shared<Values>(*b));
  EXPECT_EQ(output(), first) << "the output must be refilled in place while the mesh stays";
  EXPECT_EQ(node->outputs[0].version, version);

  // Only the last product changes, from 4*1 to 4*2: same buffer, new version.
  evaluate(mesh, a, std::make_shared<Values>(Values{1, 1, 1, 2}));
  EXPECT_EQ(output(), first);
  EXPECT_NE(node->outputs[0].version, version);
}

TEST_F(MultiplyNodeTest, AnyMissingInputClearsTheOutputAndTheDrawable) {
  auto values = std::make_shared<Values>(Values{1, 2, 3, 4});
  struct Case {
    const char* name;
    bool withMesh, withA, withB;
  };
  for (const Case& row :
       {Case{"no mesh", false, true, true}, Case{"no a", true, false, true}, Case{"no b", true, true, false}}) {
    SCOPED_TRACE(row.name);
    evaluate(mesh, values, values);
    ASSERT_NE(output(), nullptr);
    // Exactly one input is null per case; output, drawable and version (back to 0) are all
    // cleared.
    evaluate(row.withMesh ? mesh : nullptr, row.withA ? values : nullptr, row.withB ? values : nullptr);
    EXPECT_EQ(output(), nullptr);
    EXPECT_EQ(node->drawable(), nullptr);
    EXPECT_EQ(node->outputs[0].version, 0u);
  }
}

}  // namespace
