// The Venation and Venation imprint nodes in a graph: building, resetting and dropping the model,
// refused roots, and the imprint following the network.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "support/simulation_wait.h"
#include "venation/venation_imprint_node.h"
#include "venation_graph_fixture.h"

namespace {

using namespace venation_gpu_test;

// Runs a bounded simulation. It limits the run to a number of iterations, starts it, waits for the
// worker to stop, then evaluates the graph so that outputs and the drawable see the finished
// model.
class VenationNodeTest : public VenationGraphTest {
 protected:
  void runSteps(int steps) {
    // Without "stop after:" the run would not end by itself, and the wait would fail the test.
    venation->simulationParams.group.entry("stop after:").commit(true);
    venation->simulationParams.group.entry("iterations").commit(steps);
    venation->play();
    // ASSERT inside this helper returns only from the helper, so a timed-out wait still lets the
    // calling test continue.
    ASSERT_TRUE(testsupport::waitFor([&] { return !venation->isRunning(); }));
    // The evaluation is what hands the run's results to the output pin and refreshes the drawable.
    graph->evaluate();
  }
  // Output pin 0 carries the model as untyped shared data, and the static_cast assumes it holds a
  // Venation.
  const Venation* output() const { return static_cast<const Venation*>(venation->outputs[0].data.get()); }
};

TEST_F(VenationNodeTest, RootsBuildAModelThatNewRootsStartOver) {
  EXPECT_FALSE(venation->hasSimulation()) << "no roots yet";
  // Vertex 66 of the 12 x 12 grid is 12 * 5 + 6, the point (6, 5) near the middle.
  publishRoots({66});
  const std::shared_ptr<Venation> model = venation->venation();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(output(), model.get()) << "the output is the model itself";
  ASSERT_NE(venation->drawable(), nullptr);
  IDrawable* drawable = venation->drawable();

  runSteps(10);
  EXPECT_EQ(venation->iterationCount.load(), 10);
  EXPECT_GT(model->graph().size(), 1u);
  // The lines grew through graph evaluation alone, with no selection or explicit refresh in the
  // test.
  EXPECT_GT(drawable->lines()->indices.size(), 0u) << "refreshed by the graph though not selected";

  // New roots on the same mesh reset the existing model. Two roots leave two nodes, zero steps,
  // zero iterations and empty lines.
  publishRoots({10, 130});
  EXPECT_EQ(venation->venation(), model) << "same mesh: the same model starts over";
  EXPECT_EQ(venation->drawable(), drawable);
  EXPECT_EQ(model->graph().size(), 2u);
  EXPECT_EQ(model->stepCount(), 0);
  EXPECT_EQ(venation->iterationCount.load(), 0);
  EXPECT_EQ(drawable->lines()->indices.size(), 0u);
}

TEST_F(VenationNodeTest, UnusableRootsAreSkippedAndCounted) {
  // The 12 x 12 grid has 144 vertices, so 9999 is refused. Only vertex 5 seeds a node, and the
  // message reports 1 of 2.
  publishRoots({5, 9999});
  ASSERT_TRUE(venation->hasSimulation());
  EXPECT_EQ(venation->venation()->graph().size(), 1u);
  EXPECT_EQ(venation->rootProblem, "1 of 2 roots skipped: outside the mesh or on a vertex without triangles.");

  // With every root refused there is no model. The output and drawable become null, but the
  // message still counts the refusal.
  publishRoots({9999});
  EXPECT_FALSE(venation->hasSimulation()) << "nothing to grow from";
  EXPECT_EQ(output(), nullptr);
  EXPECT_EQ(venation->drawable(), nullptr);
  EXPECT_EQ(venation->rootProblem, "1 of 1 roots skipped: outside the mesh or on a vertex without triangles.");

  // One usable root brings the model back and clears the message.
  publishRoots({5});
  EXPECT_TRUE(venation->hasSimulation());
  EXPECT_TRUE(venation->rootProblem.empty());
}

TEST_F(VenationNodeTest, NoRootsStopTheRunAndClearTheOutput) {
  publishRoots({66});
  venation->play();
  // An empty root set both stops a playing run and drops the model.
  publishRoots({});
  EXPECT_FALSE(venation->isRunning());
  EXPECT_FALSE(venation->hasSimulation());
  EXPECT_EQ(output(), nullptr);
  EXPECT_EQ(venation->drawable(), nullptr);
}

// "play on reset" starts a run at every reset, except the first one after the node was opened from a
// project: opened simulations stand still until Play.
TEST_F(VenationNodeTest, PlayOnResetPlaysExceptRightAfterOpening) {
  venation->simulationParams.group.entry("play on reset").commit(true);
  // openStopped makes the next reset hold still despite "play on reset"; the reset after that
  // plays.
  venation->openStopped();
  publishRoots({66});
  EXPECT_FALSE(venation->isRunning()) << "opened: stopped";
  publishRoots({10});
  EXPECT_TRUE(venation->isRunning()) << "a later reset plays";
  // Stops the run started by the second reset, so the worker does not outlive the test.
  venation->stop();
}

class VenationImprintNodeTest : public VenationNodeTest {
 protected:
  void SetUp() override {
    VenationNodeTest::SetUp();
    imprint = graph->addNode<VenationImprintNode>();
    graph->flushPendingLinks();
    // Feeds the venation output pin into the imprint; SetUp ends early if the link is refused.
    ASSERT_TRUE(graph->createLink(venation->findOutput("venation"), imprint->findInput("venation")));
  }
  const std::vector<float>* values() const {
    return static_cast<const std::vector<float>*>(imprint->outputs[0].data.get());
  }

  VenationImprintNode* imprint = nullptr;
};

TEST_F(VenationImprintNodeTest, APowerEditRecomputesValuesInPlaceAndMovesTheVersionForDownstreamNodes) {
  publishRoots({66});
  runSteps(15);
  ASSERT_NE(values(), nullptr);
  ASSERT_EQ(values()->size(), mesh->elements.vertices().size());
  const std::shared_ptr<VenationImprint> model = imprint->imprint();
  // A copy is kept so the test can show later that editing the power leaves the stored distances
  // untouched.
  const std::vector<float> distances = model->distances();
  const std::vector<float> before = *values();
  const std::uint64_t version = imprint->outputs[0].version;

  imprint->params.transform.entry("power").commit(1.0f);
  // The edit is applied first and only takes effect downstream once the graph is evaluated on the
  // next line.
  imprint->applyParameterEdit();
  graph->evaluate();

  EXPECT_EQ(imprint->imprint(), model) << "no new imprint";
  EXPECT_EQ(model->distances(), distances);
  EXPECT_NE(*values(), before);
  EXPECT_NE(imprint->outputs[0].version, version) << "downstream nodes must see the new values now";
  const std::uint64_t edited = imprint->outputs[0].version;
  // A second evaluation with no new edit must not move the version again.
  graph->evaluate();
  EXPECT_EQ(imprint->outputs[0].version, edited) << "and only once";
}

TEST_F(VenationImprintNodeTest, VeinsOfAnotherMeshAreRefused) {
  publishRoots({66});
  ASSERT_NE(values(), nullptr);
  // The imprint's mesh comes from another node than the venation's (the new link replaces the old).
  RootNode* otherRoot = graph->addNode<RootNode>();
  otherRoot->outputs[0].data = std::make_shared<Mesh>(gridData(12));
  ASSERT_TRUE(graph->createLink(otherRoot->findOutput("mesh"), imprint->findInput("mesh")));
  graph->evaluate();
  // When the meshes differ, the imprint publishes nothing and has no drawable, and it explains why
  // in inputProblem.
  EXPECT_EQ(values(), nullptr);
  EXPECT_EQ(imprint->drawable(), nullptr);
  EXPECT_EQ(imprint->inputProblem, "Input \"venation\" was grown on another mesh.");
}

// The UI side updates the graph every few milliseconds while the worker grows the network: the
// drawable drains the queue and the imprint rebuilds from every new version.
TEST_F(VenationImprintNodeTest, DrawingAndImprintingFollowARunningGrowth) {
  // With this option on, the output updates during the run, so the imprint can rebuild while
  // growth continues.
  venation->simulationParams.group.entry("update output while playing").commit(true);
  // Roots at vertex 0 (0, 0), vertex 66 and vertex 143 (11, 11) spread the growth over the grid.
  publishRoots({0, 66, 143});
  venation->play();
  std::vector<std::uint64_t> versions;
  // At most 60 frames with 3 ms pauses; the loop ends early if the run finishes first.
  for (int frame = 0; frame < 60 && venation->isRunning(); ++frame) {
    graph->evaluate();
    ASSERT_NE(values(), nullptr);
    versions.push_back(imprint->outputs[0].version);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  venation->stop();
  graph->evaluate();
  ASSERT_NE(values(), nullptr);
  EXPECT_GT(venation->drawable()->lines()->indices.size(), 0u);
  // Sorting and then std::unique count the distinct versions seen. More than one means the imprint
  // output changed while the run was going.
  std::sort(versions.begin(), versions.end());
  EXPECT_GT(std::unique(versions.begin(), versions.end()) - versions.begin(), 1) << "the imprint followed the run";
}

}  // namespace
