// Reaction-diffusion nodes in a graph: default and connected initial arrays, parameters copied when
// the model is built, a missing mesh, refused inputs, a stress test of what the UI thread and
// downstream nodes see of a model stepping flat out, and a run that overflows stopping itself.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "node/node_graph.h"
#include "node/test_nodes.h"
#include "reaction_diffusion/reaction_diffusion_nodes.h"
#include "support/mesh_graph.h"
#include "support/quad_mesh.h"
#include "support/simulation_wait.h"

namespace {

// A reaction model whose state encodes its step: no diffusion, u rises and v falls by exactly 1 per
// iteration (rate 10 over the time step 0.1).
struct StepCounter : ReactionTerms<StepCounter> {
  static constexpr const char* title = "Step counter";
  class Params : public ReactionDiffusionParams {
   public:
    Params() {
      addDiffusion("Du", 0.0f, 0.0f, 1.0f);
      addDiffusion("Dv", 0.0f, 0.0f, 1.0f);
    }
  };
  struct Rates {
    explicit Rates(const Params&) {}
  };
  static float rateU(const Rates&, float, float) { return 10.0f; }
  static float rateV(const Rates&, float, float) { return -10.0f; }
  static std::vector<float> initialU(const Params&, std::size_t n, InitialValueGenerator&) {
    return std::vector<float>(n, 0.0f);
  }
  static std::vector<float> initialV(const Params&, std::size_t n, InitialValueGenerator&) {
    return std::vector<float>(n, 0.0f);
  }
  static float diffusionU(const Params& p) { return p.diffusion.getFloat("Du"); }
  static float diffusionV(const Params& p) { return p.diffusion.getFloat("Dv"); }
};

// A reaction that overflows: u grows 61-fold per iteration (rate 100 u over the midpoint step 0.1), so
// from 1 it passes float's largest value within a few dozen iterations. The rest as the step counter.
struct Overflow : StepCounter {
  static constexpr const char* title = "Overflow";
  static float rateU(const Rates&, float u, float) { return 100.0f * u; }
  static float rateV(const Rates&, float, float) { return 0.0f; }
  static std::vector<float> initialU(const Params&, std::size_t n, InitialValueGenerator&) {
    return std::vector<float>(n, 1.0f);
  }
};

template <class T>
class ReactionDiffusionGraph : public testsupport::MeshGraphTest {
 protected:
  void SetUp() override {
    MeshGraphTest::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    root->outputs[0].data = testsupport::quadMesh();
    node = graph->addNode<ReactionDiffusionNode<T>>();
    graph->flushPendingLinks();
    graph->evaluate();
  }
  const Values* output(int index) const { return static_cast<const Values*>(node->outputs[index].data.get()); }
  const ReactionDiffusion<T>& model() const {
    return *std::static_pointer_cast<ReactionDiffusion<T>>(node->simulation());
  }

  ReactionDiffusionNode<T>* node = nullptr;
};

using GrayScottNode = ReactionDiffusionGraph<GrayScott>;
using StepCounterNode = ReactionDiffusionGraph<StepCounter>;
using OverflowNode = ReactionDiffusionGraph<Overflow>;
using ConstrainedNode = ReactionDiffusionGraph<ConstrainedAH>;

TEST_F(GrayScottNode, StartsFromDefaultsAndTakesAConnectedArrayInstead) {
  ASSERT_NE(output(0), nullptr);
  EXPECT_EQ(*output(0), Values(4, 1.0f));
  EXPECT_EQ(node->name, "Reaction-diffusion:\nGray-Scott");
  auto* source = graph->addNode<SourceNode>();
  graph->flushPendingLinks();
  ASSERT_TRUE(graph->createLink(source->findOutput("out"), node->findInput("u concentrations")));
  source->outputs[0].data = std::make_shared<Values>(Values(4, 0.3f));
  graph->evaluate();
  EXPECT_EQ(*output(0), Values(4, 0.3f));
  for (float value : *output(1)) {
    EXPECT_TRUE(value == 0.0f || value == 1.0f) << "v keeps its default kind of start";
  }

  source->outputs[0].data = std::make_shared<Values>(Values(5, 0.3f));
  graph->evaluate();
  EXPECT_EQ(output(0), nullptr) << "an array of another mesh is refused";
  EXPECT_EQ(node->drawable(), nullptr);
  EXPECT_EQ(node->inputProblem, "Input \"u concentrations\" does not match the mesh: 5 values for 4 vertices.");
}

TEST_F(GrayScottNode, ResetRunsWithThePanelsCurrentParametersInTheSameModel) {
  const ReactionDiffusion<GrayScott>* built = &model();
  node->params.reactions.entry("feed").commit(0.03f);
  node->params.diffusion.entry("Da").commit(0.3f);
  EXPECT_FLOAT_EQ(model().params().reactions.getFloat("feed"), 0.055f) << "an edit alone does not reach the model";
  node->reset();
  EXPECT_EQ(&model(), built) << "the same mesh keeps its operator";
  EXPECT_FLOAT_EQ(model().params().reactions.getFloat("feed"), 0.03f);
  EXPECT_FLOAT_EQ(model().params().diffusion.getFloat("Da"), 0.3f);
}

// A new node draws a fresh seed; its default arrays come from it alone: Reset starts from the same
// arrays, a node given the same seed draws them too, and another seed draws others.
TEST_F(ConstrainedNode, DefaultArraysComeFromTheNodesSeed) {
  const Values start = *output(1);
  node->play();
  ASSERT_TRUE(testsupport::waitFor([&] { return node->iterationCount.load() > 5; }, [&] { graph->evaluate(); }));
  node->reset();
  EXPECT_EQ(*output(1), start) << "Reset starts from the seed again";

  auto* twin = graph->addNode<ReactionDiffusionNode<ConstrainedAH>>();
  EXPECT_NE(twin->params.seed(), node->params.seed()) << "a new node, a fresh seed";
  twin->params.start.entry("seed").commit(static_cast<int>(node->params.seed()));
  graph->flushPendingLinks();
  graph->evaluate();
  EXPECT_EQ(*static_cast<const Values*>(twin->outputs[1].data.get()), start);

  node->params.start.entry("seed").commit(node->params.seed() == 7u ? 8 : 7);
  node->reset();
  EXPECT_NE(*output(1), start);
}

TEST_F(GrayScottNode, WithoutAMeshTheRunStopsAndOutputsAndViewGo) {
  node->play();
  root->outputs[0].data.reset();
  graph->evaluate();
  EXPECT_FALSE(node->isRunning());
  EXPECT_EQ(output(0), nullptr);
  EXPECT_EQ(output(1), nullptr);
  EXPECT_EQ(node->drawable(), nullptr);
}

// The node is viewed (its drawable refreshed every frame) and two downstream nodes evaluate every frame
// while the worker steps flat out: every state they receive is the state of one step, u = k and v = -k
// everywhere, and never older than one seen before.
TEST_F(StepCounterNode, EveryPublishedStateIsExactlyOneStepsState) {
  root->outputs[0].data = testsupport::quadMesh();
  auto* sum = graph->addNode<PairNode>();
  auto* copy = graph->addNode<PassNode>();
  graph->flushPendingLinks();
  ASSERT_TRUE(graph->createLink(node->findOutput("u concentrations"), sum->findInput("a")));
  ASSERT_TRUE(graph->createLink(node->findOutput("v concentrations"), sum->findInput("b")));
  ASSERT_TRUE(graph->createLink(node->findOutput("u concentrations"), copy->findInput("in")));
  node->simulationParams.group.entry("update output while playing").commit(true);
  graph->evaluate();
  graph->selectNode(node);
  node->play();
  float lastStep = 0.0f;
  int frames = 0, changes = 0;
  // A guard against a run that never moves, in time rather than frames: on a busy machine the worker
  // may wait for a core while this loop turns many thousand frames.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (frames < 300 || changes < 20) {
    graph->evaluate();
    ++frames;
    const Values* u = copy->published();
    const Values* total = sum->published();
    ASSERT_TRUE(u && total);
    ASSERT_EQ(*total, Values(4, 0.0f)) << "u and v of different steps";
    ASSERT_EQ(*u, Values(4, u->front())) << "a state mixing two steps";
    ASSERT_GE(u->front(), lastStep) << "a state older than one already seen";
    changes += u->front() != lastStep;
    lastStep = u->front();
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the output never moved";
  }
  node->stop();
  graph->evaluate();
  EXPECT_EQ(copy->published()->front(), static_cast<float>(node->iterationCount.load()))
      << "after the run, downstream holds the final state";
}

// The iteration that overflows is not taken: the run stops there by itself, the counter stays at the
// last finite iteration, that state is what the outputs and the view show, and the panel says why.
TEST_F(OverflowNode, ARunWhoseValuesBecomeInfiniteStopsWithItsLastFiniteStateOnShow) {
  const Mesh& mesh = *std::static_pointer_cast<Mesh>(root->outputs[0].data);
  ReactionDiffusion<Overflow> replay(mesh.elements, Overflow::Params(), Values(4, 1.0f), Values(4, 0.0f));
  int finite = 0;
  Values last = replay.u();
  while (replay.iterate() == StateHealth::Finite) {
    last = replay.u();
    ++finite;
  }
  ASSERT_GT(finite, 10);

  node->play();
  ASSERT_TRUE(testsupport::waitFor([&] { return !node->isRunning(); }, [&] { graph->evaluate(); }));
  graph->evaluate();
  EXPECT_EQ(node->iterationCount.load(), finite);
  EXPECT_EQ(node->nonFiniteIteration.load(), finite + 1);
  EXPECT_EQ(node->nonFiniteProblem(), "values became infinite at iteration " + std::to_string(finite + 1) +
                                          ": try other reaction parameters, then Reset. The run stopped; the last "
                                          "finite state is shown.");
  ASSERT_NE(output(0), nullptr);
  EXPECT_EQ(*output(0), last);
  EXPECT_EQ(model().u(), last);
  EXPECT_EQ(node->shownState()->u, last);

  node->reset();
  EXPECT_EQ(node->nonFiniteProblem(), "");
  EXPECT_EQ(*output(0), Values(4, 1.0f));
}

}  // namespace
