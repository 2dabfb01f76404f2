// The Diffusion node in a graph: new values restart the same model, values from another mesh are
// refused with a reason, and a missing input clears the output and the view.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "diffusion/diffusion_node.h"
#include "node/node_graph.h"
#include "node/test_nodes.h"
#include "support/mesh_graph.h"
#include "support/quad_mesh.h"
#include "support/simulation_wait.h"

namespace {

// Each test starts with the quad mesh on the root's output, a source node linked to the
// "concentrations" input, and {1, 0, 0, 0} already published and evaluated, so the node holds a
// model before the test body runs.
class DiffusionNodeTest : public testsupport::MeshGraphTest {
 protected:
  void SetUp() override {
    MeshGraphTest::SetUp();
    // When the base setup failed fatally, nothing below runs on a graph it did not finish.
    if (HasFatalFailure()) {
      return;
    }
    root->outputs[0].data = testsupport::quadMesh();
    source = graph->addNode<SourceNode>();
    node = graph->addNode<DiffusionNode>();
    graph->flushPendingLinks();
    // The link id is kept so a test can remove the link and leave the input missing.
    linkId = graph->createLink(source->findOutput("out"), node->findInput("concentrations")).value();
    publish({1, 0, 0, 0});
  }
  // Replaces the source's output with a new shared list and evaluates at once, so the node sees
  // the new input before the next check.
  void publish(Values values) {
    source->outputs[0].data = std::make_shared<Values>(std::move(values));
    graph->evaluate();
  }
  // Null when the node has cleared its output.
  const Values* output() const { return static_cast<const Values*>(node->outputs[0].data.get()); }

  SourceNode* source = nullptr;
  DiffusionNode* node = nullptr;
  int linkId = 0;
};

// A run limited to 10 iterations must change the output; publishing another four values then keeps
// the same model and drawable, shows the new values as given, and resets the iteration count to 0.
TEST_F(DiffusionNodeTest, NewValuesOfTheSameLengthRestartTheSameModel) {
  const std::shared_ptr<void> model = node->simulation();
  ASSERT_NE(model, nullptr);
  IDrawable* drawable = node->drawable();
  ASSERT_NE(drawable, nullptr);
  node->simulationParams.group.entry("stop after:").commit(true);
  node->simulationParams.group.entry("iterations").commit(10);
  node->play();
  // The assertion stops the test if the wait reports failure, so the later checks never read a run
  // still in progress.
  ASSERT_TRUE(testsupport::waitFor([&] { return !node->isRunning(); }));
  graph->evaluate();
  EXPECT_NE(*output(), (Values{1, 0, 0, 0})) << "the run spread the values";

  publish({0, 0, 2, 0});
  EXPECT_EQ(node->simulation(), model) << "no new model for new values on the same mesh";
  EXPECT_EQ(node->drawable(), drawable);
  EXPECT_EQ(*output(), (Values{0, 0, 2, 0}));
  EXPECT_EQ(node->iterationCount.load(), 0);
}

// Three values for the quad's four vertices clear the output and the view, leave Play nothing to
// run and record the counts in the message; four values clear the message and pass through
// unchanged.
TEST_F(DiffusionNodeTest, ValuesOfAnotherMeshAreRefusedWithTheReason) {
  publish({1, 2, 3});
  EXPECT_EQ(output(), nullptr);
  EXPECT_EQ(node->drawable(), nullptr);
  EXPECT_FALSE(node->hasSimulation()) << "Play has nothing to run";
  EXPECT_EQ(node->inputProblem, "Input \"concentrations\" does not match the mesh: 3 values for 4 vertices.");
  publish({1, 2, 3, 4});
  EXPECT_TRUE(node->inputProblem.empty());
  EXPECT_EQ(*output(), (Values{1, 2, 3, 4}));
}

// Removing the link during a run and evaluating must stop the run and clear output, view and
// model.
TEST_F(DiffusionNodeTest, AMissingInputStopsTheRunAndClearsOutputAndView) {
  node->play();
  graph->removeLink(linkId);
  graph->evaluate();
  EXPECT_FALSE(node->isRunning());
  EXPECT_EQ(output(), nullptr);
  EXPECT_EQ(node->drawable(), nullptr);
  EXPECT_FALSE(node->hasSimulation());
}

}  // namespace
