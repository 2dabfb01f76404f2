/*
 * Drives PaintNode through its pins, selection, output delay and drawable, using a clock the node
 * reads through a lambda, so time moves only when a test adds to the fixture's `now`. `updateWith`
 * feeds the node's input pins and runs an update, and `published` reads the data on its first
 * output. Weights live on the node's Paint and are written directly by the tests. Output versions
 * change only when `updateOutputVersions` runs after the delay, and `nextChange` tells a paced
 * loop when that will be.
 */
#include "weights/paint_node.h"

#include <gtest/gtest.h>

#include "camera/camera.h"
#include "support/fake_window_input.h"
#include "support/node_driver.h"
#include "support/paced_loop.h"
#include "support/quad_mesh.h"

namespace {

using testing_support::published;
using testing_support::updateWith;

class PaintNodeTest : public ::testing::Test {
 protected:
  // Each test gets a fresh node and a fresh quad, so painted weights and restored weights never
  // leak between tests.
  void SetUp() override {
    mesh = testsupport::quadMesh();
    // The clock lambda captures `this`, so every call reads the current `now`; adding a duration
    // to `now` is how a test lets time pass for the node.
    node = std::make_unique<PaintNode>(nextId, camera, input, [this] { return now; });
  }

  Camera camera{glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), 3.0f};
  FakeWindowInput input;
  // A fixed start point; tests only ever move it forward by explicit amounts.
  PaintNode::Clock::time_point now = PaintNode::Clock::now();
  int nextId = 1;
  // The quad has four vertices, so a node linked to it publishes four weights.
  std::shared_ptr<Mesh> mesh;
  std::unique_ptr<PaintNode> node;
};

TEST_F(PaintNodeTest, PublishesZeroWeightsPerVertexForAMeshAndNothingWithout) {
  updateWith(*node, {mesh});
  const auto* weights = published<std::vector<float>>(*node);
  ASSERT_NE(weights, nullptr);
  EXPECT_EQ(*weights, std::vector<float>(4, 0.0f));
  ASSERT_NE(node->drawable(), nullptr);
  // An empty pin unlinks the mesh: the output, the drawable and the Paint all go away together.
  updateWith(*node, {PinData()});
  EXPECT_EQ(node->outputs[0].data, nullptr);
  EXPECT_EQ(node->drawable(), nullptr);
  EXPECT_EQ(node->paint(), nullptr);
}

TEST_F(PaintNodeTest, PaintsOnlyWhileSelectedAndKeepsTheWeightsAcrossSelections) {
  updateWith(*node, {mesh});
  EXPECT_FALSE(node->paint()->isActive());
  node->setSelected(true);
  EXPECT_TRUE(node->paint()->isActive());
  // Weights written while selected must survive deselection and reselection and reach the
  // published output.
  node->paint()->weights[2] = 0.5f;
  node->setSelected(false);
  EXPECT_FALSE(node->paint()->isActive());
  node->setSelected(true);
  EXPECT_TRUE(node->paint()->isActive());
  EXPECT_EQ(published<std::vector<float>>(*node)->at(2), 0.5f);
}

// The same petal loaded again keeps what was painted; unlinked, the weights wait; restored weights
// reach the first mesh they fit; a mesh of another size starts from 0.
TEST_F(PaintNodeTest, WeightsCarryOverToAMeshOfTheirSizeAndWaitWithoutOne) {
  updateWith(*node, {mesh});
  node->paint()->weights[1] = 0.75f;
  const std::vector<float> painted = node->paint()->weights;

  // A different mesh object with the same vertex count keeps the painted weights; only the size
  // decides whether they carry over.
  updateWith(*node, {testsupport::quadMesh()});
  EXPECT_EQ(*published<std::vector<float>>(*node), painted) << "the same mesh loaded again";
  updateWith(*node, {PinData()});
  EXPECT_EQ(node->weights(), painted) << "no mesh linked";
  updateWith(*node, {mesh});
  EXPECT_EQ(*published<std::vector<float>>(*node), painted) << "linked again";

  auto restored = std::make_unique<PaintNode>(nextId, camera, input, [this] { return now; });
  // Weights restored before any mesh wait on the node and are applied at the first update whose
  // mesh has four vertices.
  restored->restoreWeights({0.25f, 0.5f, 0.0f, 1.0f});
  updateWith(*restored, {mesh});
  EXPECT_EQ(*published<std::vector<float>>(*restored), (std::vector<float>{0.25f, 0.5f, 0.0f, 1.0f}));

  auto misfit = std::make_unique<PaintNode>(nextId, camera, input, [this] { return now; });
  // Two weights against four vertices do not fit, so they are dropped and the mesh starts from
  // zeros.
  misfit->restoreWeights({0.5f, 0.5f});
  updateWith(*misfit, {mesh});
  EXPECT_EQ(*published<std::vector<float>>(*misfit), std::vector<float>(4, 0.0f)) << "weights of another size";
}

TEST_F(PaintNodeTest, DownstreamSeesPaintedWeightsOnlyAfterTheDelay) {
  // Half a second between a change to the weights and a new output version.
  node->params.output.entry("seconds delay").commit(0.5f);
  updateWith(*node, {mesh});
  const std::uint64_t fresh = node->outputs[0].version;
  node->paint()->weights[1] = 0.25f;
  now += std::chrono::milliseconds(10);
  // The change is first seen here, at 10 ms; the wait is counted from this point, so at 510 ms
  // exactly 500 ms have passed and the version must still be the old one.
  node->updateOutputVersions();
  now += std::chrono::milliseconds(500);
  node->updateOutputVersions();
  EXPECT_EQ(node->outputs[0].version, fresh);
  now += std::chrono::milliseconds(1);
  // At 511 ms the 500 ms delay has been exceeded, so a new version is published.
  node->updateOutputVersions();
  EXPECT_NE(node->outputs[0].version, fresh);
}

// The loop sleeps once painting stops; the held-back weights wake it when they are due, so downstream
// nodes get them after the delay with no input at all, and then the loop sleeps.
TEST_F(PaintNodeTest, HeldBackWeightsReachDownstreamAfterTheDelayWithNoInput) {
  node->params.output.entry("seconds delay").commit(0.5f);
  updateWith(*node, {mesh});
  const std::uint64_t fresh = node->outputs[0].version;
  node->paint()->weights[1] = 0.25f;  // the stroke's last event
  const PaintNode::Clock::time_point stroke = now;
  testsupport::PacedLoop loop;
  loop.now = [this] { return now; };
  // Waiting jumps the fake clock forward instead of sleeping, so the loop's sleeps cost no real
  // time.
  loop.waitUntil = [this](PaintNode::Clock::time_point at) { now = std::max(now, at); };
  auto frame = [this] { node->updateOutputVersions(); };
  auto nextChange = [this](PaintNode::Clock::time_point at) { return node->nextChange(at); };
  // No input event arrives; only the node's own next due time can wake the loop and let the
  // version change.
  EXPECT_TRUE(loop.runUntil(frame, nextChange, [&] { return node->outputs[0].version != fresh; }));
  EXPECT_GT(now - stroke, std::chrono::milliseconds(500));
  // The publish must land after the 500 ms delay but well within the next 100 ms.
  EXPECT_LT(now - stroke, std::chrono::milliseconds(600));
  EXPECT_EQ(node->nextChange(now), std::nullopt) << "nothing more is due: the loop may sleep";
}

TEST_F(PaintNodeTest, DrawableScalesByMaximumAndFollowsWireframe) {
  updateWith(*node, {mesh});
  auto* drawable = dynamic_cast<PaintDrawable*>(node->drawable());
  ASSERT_NE(drawable, nullptr);
  node->params.weight.entry("maximum").commit(2.0f);
  node->params.view.entry("wireframe").commit(true);
  node->paint()->weights[0] = 2.0f;
  // `refresh` picks up the new parameters and weights; a weight equal to the maximum of 2 must
  // show as pure red.
  drawable->refresh();
  EXPECT_EQ(drawable->getMaxValue(), 2.0f);
  EXPECT_EQ(drawable->topology(), DrawTopology::Lines);
  EXPECT_EQ(drawable->attributeColors()[0], glm::vec3(1.0f, 0.0f, 0.0f));
}

}  // namespace
