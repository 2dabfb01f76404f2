// Play, Stop and Reset of a simulation node, its step limit and counters, and what the UI thread and
// downstream nodes see of a running model, driven through a real graph with a counting model whose
// values equal its step number.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "counting_simulation.h"
#include "node/node_graph.h"
#include "node/ui_wake.h"
#include "support/simulation_wait.h"
#include "test_nodes.h"

namespace {

using namespace std::chrono_literals;

using testsupport::waitFor;

// The chain is source to counting's "start" and counting's "values" to downstream. Only downstream
// writes to the log. Publishing 0.0 and evaluating installs the model, so every test starts with a
// stopped model whose values are 0.
class SimulationNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    graph.addNode<RootNode>();
    source = graph.addNode<SourceNode>();
    counting = graph.addNode<CountingNode>();
    downstream = graph.addNode<PassNode>(&log);
    // The root links are flushed before the test links are created.
    graph.flushPendingLinks();
    ASSERT_TRUE(graph.createLink(source->findOutput("out"), counting->findInput("start")));
    ASSERT_TRUE(graph.createLink(counting->findOutput("values"), downstream->findInput("in")));
    source->publish(0.0f);
    graph.evaluate();
    ASSERT_TRUE(counting->hasSimulation());
  }
  // Opening the gate lets a worker that is held mid-step finish its step. counting is null when a
  // test has already removed the node.
  void TearDown() override {
    if (counting) {
      counting->gate.open();
      counting->stop();
    }
  }

  // Turns on "stop after:" and then sets the count; the limit applies only with both set.
  void setLimit(int iterations) {
    counting->simulationParams.group.entry("stop after:").commit(true);
    counting->simulationParams.group.entry("iterations").commit(iterations);
  }
  void setOption(const char* name, bool value) { counting->simulationParams.group.entry(name).commit(value); }
  // Is false when waitFor gives up while the node still reports that it is running.
  bool waitForEnd() {
    return waitFor([&] { return !counting->isRunning(); });
  }
  // Reads counting's output pin directly, so it shows what the node published without going
  // through downstream.
  const Values& output() const { return *static_cast<const Values*>(counting->findOutput("values")->data.get()); }
  const Values* downstreamOutput() { return downstream->published(); }

  NodeGraph graph;
  EvaluationLog log;
  SourceNode* source = nullptr;
  CountingNode* counting = nullptr;
  PassNode* downstream = nullptr;
};

// Play does not reset the counter, so a second run of 100 ends at 200, and the values equal the
// step number.
TEST_F(SimulationNodeTest, ALimitedRunTakesExactlyTheLimitAndPlayAgainTakesAsManyMore) {
  setLimit(100);
  counting->play();
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ(counting->iterationCount.load(), 100);
  // The finished state reaches the output pin only through an evaluate.
  graph.evaluate();
  EXPECT_EQ(output(), Values{100.0f}) << "the final state reaches the output once the run ends";

  counting->play();
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ(counting->iterationCount.load(), 200);
  graph.evaluate();
  EXPECT_EQ(output(), Values{200.0f});
}

// The gate holds the worker at step 10 while the limit drops from 1000 to 15. Once the gate opens,
// the same run stops at 15.
TEST_F(SimulationNodeTest, EditingTheLimitDuringARunAppliesToThatRun) {
  setLimit(1000);
  counting->gate.allowed.store(10);
  counting->play();
  ASSERT_TRUE(waitFor([&] { return counting->iterationCount.load() == 10; }));
  counting->simulationParams.group.entry("iterations").commit(15);
  counting->gate.open();
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ(counting->iterationCount.load(), 15);
}

// Reset puts the model back to the input's 0.0. With play on reset the worker starts again and may
// climb back up to the gate's 50, which is why the count is only bounded there.
TEST_F(SimulationNodeTest, ResetStopsZeroesTheCountersAndRestoresTheModel) {
  for (bool playOnReset : {false, true}) {
    SCOPED_TRACE(playOnReset ? "play on reset" : "no play on reset");
    setOption("play on reset", playOnReset);
    counting->gate.allowed.store(50);
    counting->play();
    ASSERT_TRUE(waitFor([&] { return counting->iterationCount.load() == 50; }));

    counting->reset();
    EXPECT_EQ(counting->isRunning(), playOnReset);
    EXPECT_LE(counting->iterationCount.load(), playOnReset ? 50 : 0);
    EXPECT_EQ(output(), Values{0.0f}) << "the model starts again from its input";
    if (!playOnReset) {
      EXPECT_EQ(counting->elapsedMilliseconds.load(), 0);
      EXPECT_EQ(counting->currentModel()->steps, 0);
    }
    // Each row ends stopped, so the next row starts from an idle node.
    counting->gate.open();
    counting->stop();
  }
}

// Evaluating the new 7.0 runs counting's evaluate: it stops the run, reloads the model from the
// input with steps at 0, and publishes that state. Downstream, evaluated after counting in the
// same pass, already sees 7.0.
TEST_F(SimulationNodeTest, AnUpstreamChangeWhileRunningStopsAndResetsTheRun) {
  counting->gate.allowed.store(50);
  counting->play();
  ASSERT_TRUE(waitFor([&] { return counting->iterationCount.load() == 50; }));
  source->publish(7.0f);
  graph.evaluate();
  EXPECT_FALSE(counting->isRunning()) << "restarts only with play on reset";
  EXPECT_EQ(counting->iterationCount.load(), 0);
  EXPECT_EQ(output(), Values{7.0f});
  EXPECT_EQ(*downstreamOutput(), Values{7.0f}) << "downstream sees the reset state in the same frame";
}

// The gate starts at 0, so the worker waits, and each frame allows one more step. "during" counts
// downstream evaluations across the 200 held frames. "after" counts them across the end of the
// run, and the two evaluations after it must add exactly one.
TEST_F(SimulationNodeTest, DownstreamFollowsARunOnlyWhenAskedTo) {
  for (bool live : {false, true}) {
    SCOPED_TRACE(live ? "update output while playing" : "output after the run");
    setOption("update output while playing", live);
    counting->reset();
    graph.evaluate();
    const int before = log.countFor(downstream->id);
    setLimit(300);
    counting->gate.allowed.store(0);
    counting->play();
    // The worker advances a step per frame, so frames see the run in progress.
    for (long step = 1; step <= 200; ++step) {
      counting->gate.allowed.store(step);
      graph.evaluate();
      // Gives the worker time to take the step allowed before the next frame.
      std::this_thread::sleep_for(100us);
    }
    const int during = log.countFor(downstream->id) - before;
    counting->gate.open();
    ASSERT_TRUE(waitForEnd());
    graph.evaluate();
    graph.evaluate();
    const int after = log.countFor(downstream->id) - before - during;
    if (live) {
      EXPECT_GT(during, 1) << "downstream re-evaluates while the run goes on";
    } else {
      EXPECT_EQ(during, 0) << "downstream sees nothing of a run in progress";
    }
    EXPECT_EQ(after, 1) << "and the final state exactly once";
    EXPECT_EQ(*downstreamOutput(), Values{300.0f});
  }
}

// removeNode must stop the worker before the destructor runs, and the destructor records the
// running flag into workerRunning. counting is cleared so TearDown leaves the freed node alone.
TEST_F(SimulationNodeTest, DeletingARunningNodeStopsItsWorkerBeforeDestroyingIt) {
  bool workerRunning = true;
  counting->workerRunningAtDestruction = &workerRunning;
  counting->gate.allowed.store(20);
  counting->play();
  ASSERT_TRUE(waitFor([&] { return counting->iterationCount.load() == 20; }));
  graph.removeNode(counting->id);
  counting = nullptr;
  EXPECT_FALSE(workerRunning);
  graph.evaluate();
  EXPECT_EQ(downstreamOutput(), nullptr) << "downstream loses the removed node's output";
}

// The gate is left open, so the worker steps freely until the graph goes out of scope at the end
// of the block.
TEST_F(SimulationNodeTest, ClosingTheGraphMidRunStopsTheWorkerFirst) {
  bool workerRunning = true;
  {
    NodeGraph closing;
    closing.addNode<RootNode>();
    auto* node = closing.addNode<CountingNode>();
    auto* start = closing.addNode<SourceNode>();
    closing.flushPendingLinks();
    ASSERT_TRUE(closing.createLink(start->findOutput("out"), node->findInput("start")));
    start->publish(1.0f);
    closing.evaluate();
    node->workerRunningAtDestruction = &workerRunning;
    node->play();
    ASSERT_TRUE(waitFor([&] { return node->iterationCount.load() > 10; }));
  }
  EXPECT_FALSE(workerRunning);
}

// Every state the UI thread receives while the worker steps flat out is the state of one step
// boundary: all values equal the step the snapshot was taken at, and steps never go backwards.
TEST_F(SimulationNodeTest, EveryPublishedStateIsOneStepsState) {
  // With 5000 values, a snapshot taken while a step is rewriting them would show two different
  // numbers.
  source->outputs[0].data = std::make_shared<Values>(Values(5000, 0.0f));
  graph.evaluate();
  setOption("update output while playing", true);
  graph.selectNode(counting);
  counting->play();
  long lastStep = 0;
  int frames = 0, changes = 0;
  // Runs at least 400 frames and until the step has changed 20 times. The assertion on frames ends
  // the test if the output never moves.
  while (frames < 400 || changes < 20) {
    graph.evaluate();
    ++frames;
    const Values* seen = downstreamOutput();
    ASSERT_NE(seen, nullptr);
    // Step numbers are whole floats, so comparing the elements exactly is sound.
    const float step = seen->front();
    for (float value : *seen) {
      ASSERT_EQ(value, step) << "a state mixing two steps";
    }
    ASSERT_GE(static_cast<long>(step), lastStep) << "a state older than one already seen";
    changes += static_cast<long>(step) != lastStep;
    lastStep = static_cast<long>(step);
    ASSERT_LT(frames, 200000) << "the output never moved";
  }
  counting->stop();
}

// The counter is at namespace scope, so the hook lambda needs no capture.
std::atomic<int> uiWakes{0};

// The frame loop sleeps while nothing changes: the worker wakes it with each state the UI asked for and
// when its run ends by itself, and not for steps nobody asked to see.
TEST_F(SimulationNodeTest, TheWorkerWakesTheUiForEachRequestedStateAndWhenItsRunEnds) {
  uiWakes.store(0);
  setUiWakeHook([] { ++uiWakes; });
  graph.selectNode(counting);  // viewed: every UI frame asks for the next state
  setLimit(5);
  // The gate lets exactly one step through before any frame has asked for a state.
  counting->gate.allowed.store(1);
  counting->play();
  ASSERT_TRUE(waitFor([&] { return counting->iterationCount.load() == 1; }));
  EXPECT_EQ(uiWakes.load(), 0) << "a step nobody asked to see woke the UI";

  // One frame asks for one state, and the worker wakes the UI once when it has that state.
  graph.evaluate();  // a UI frame while running: asks for a state
  counting->gate.allowed.store(3);
  ASSERT_TRUE(waitFor([&] { return counting->iterationCount.load() == 3; }));
  EXPECT_EQ(uiWakes.load(), 1) << "one requested state, one wake";

  // With the limit of 5 the run ends on its own, which is the second wake.
  counting->gate.open();
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ(counting->iterationCount.load(), 5);
  // The worker wakes the UI just after it says it stopped.
  EXPECT_TRUE(waitFor([&] { return uiWakes.load() == 2; })) << "the end of the run did not wake the UI";
  EXPECT_EQ(uiWakes.load(), 2);
  // The hook is cleared so that later tests do not touch this counter.
  setUiWakeHook(nullptr);
}

}  // namespace
