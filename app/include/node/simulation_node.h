// SimulationNode: the base of nodes that iterate a model on a worker thread of their own, with Play,
// Stop and Reset, an optional step limit, and live counters.
//
// States: Empty (no model) -> Ready (built or reset, counters 0) -> Running (worker stepping) ->
// Stopped (run ended, counters kept); Play continues a stopped run's counters, Reset and input
// changes return to Ready. The UI thread stops and joins the worker before it resets, replaces or
// destroys the model; the worker never waits for the UI thread. A concrete node derives from
// ModelSimulationNode (node/model_simulation_node.h), which publishes the model's state to the UI
// thread as snapshots taken at step boundaries.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "node/kept_run.h"
#include "node/node.h"
#include "node/simulation_params.h"
#include "node/state_health.h"
#include "node/ui_wake.h"

class HalfEdgeMesh;

class SimulationNode : public Node {
 public:
  // `keepsRuns`: whether a project can keep this node's run (SimulationParams).
  SimulationNode(int id, std::string name, glm::vec4 color, bool keepsRuns = true);
  // Stops the worker; concrete classes stop it in their own destructor already, before their
  // members go.
  ~SimulationNode() override;

  // Stops a run in progress, then starts a new one on the current model (counters continue).
  // Does nothing without a model.
  void play();
  // Asks the worker to stop and joins it: waits for at most the step in progress.
  void stop();
  // What the "Reset" button does: stop, then evaluate again from the current inputs with nothing
  // marked changed, which restores the model from them and zeroes the counters.
  void reset();
  bool isRunning() const { return running.load(); }
  // Every frame while the worker runs: the counters and the shown state move on their own.
  std::optional<std::chrono::steady_clock::time_point> nextChange(
      std::chrono::steady_clock::time_point now) const override;
  // A node opened from a project file starts stopped even with "play on reset" on: its first
  // reset after opening does not start a run.
  void openStopped() { holdPlayOnReset = true; }

  // While the worker runs with "update output while playing" off, the version stays as it was, so
  // downstream nodes see the output once, after the run; otherwise the handle's hash folded with a
  // serial that moves whenever a new state is put on the outputs.
  std::uint64_t outputVersion(const Pin& pin) const override;
  // Brings the outputs and the shown state up to the model first (see syncPublishedState).
  void updateOutputVersions() override;
  // Base part of every concrete evaluate: stops the worker, then both counters to 0.
  void evaluate(InputUpdate& update) override;
  // Stops the worker: the graph calls it before it destroys the node.
  void shutdown() override { stop(); }
  // The node's own groups, then "Simulation".
  std::vector<ParameterGroup*> parameterGroups() override;

  // Worker entry: runs stepLoop on the model behind the handle.
  virtual void run(std::shared_ptr<void> simulation) = 0;
  // The current model, empty when there is none.
  virtual std::shared_ptr<void> simulation() const = 0;
  bool hasSimulation() const { return simulation() != nullptr; }
  // How many stable sub-steps the model cuts one iteration into (1 when it takes whole steps).
  virtual int subSteps() const { return 1; }

  // The arrays a kept run of this node holds, in the order a file stores them; empty for a node
  // whose runs are not kept.
  virtual std::vector<std::string> keptArrayNames() const { return {}; }
  // Whether those arrays hold one value per mesh vertex; otherwise a run names its mesh's vertex count
  // and keptRunProblem checks the arrays against the mesh.
  virtual bool keptArraysPerVertex() const { return true; }
  // Why a run read from a file cannot continue on this mesh (damaged arrays), or empty.
  virtual std::string keptRunProblem(const KeptRun& /*run*/, const HalfEdgeMesh& /*mesh*/) const { return {}; }
  // The run as a project keeps it: nothing with "keep result in project" off; one read from a file
  // and not yet taken by an evaluate as it was read; otherwise the model's (see runToKeep).
  std::optional<KeptRun> keptRun();
  // A run read from a project (arrays as keptArrayNames names them, one value per vertex of the
  // opened mesh): the next evaluate that builds the model starts it from this state and count
  // instead of from the beginning, if the mesh it builds on is still one of that many vertices.
  void resumeOnOpen(KeptRun run) { openedRun = std::move(run); }

  // Why the last run stopped by itself when its state stopped being finite, for the panel; empty
  // otherwise. UI thread.
  std::string nonFiniteProblem() const;

  SimulationParams simulationParams;
  std::atomic<bool> running{false};
  std::atomic<int> iterationCount{0};
  std::atomic<std::int64_t> elapsedMilliseconds{0};
  // The iteration whose state was not finite (1-based) and what it held, set by the worker before it
  // leaves the run; 0 and Finite until then, and again after a reset.
  std::atomic<int> nonFiniteIteration{0};
  std::atomic<StateHealth> nonFiniteHealth{StateHealth::Finite};

 protected:
  // Worker: calls step() back to back while condition() holds, `running` is set and the step
  // limit of this run (read afresh before every step) is not reached; counts every step and its
  // time; clears `running` when it leaves and wakes the UI (node/ui_wake.h). A step may return a
  // StateHealth: one that is not Finite has left the model's state as it was before it, is not
  // counted, and ends the run with nonFiniteIteration and nonFiniteHealth set.
  template <class Condition, class Step>
  void stepLoop(Condition&& condition, Step&& step);

  // What to change when the state stopped being finite, for nonFiniteProblem.
  virtual std::string nonFiniteHint() const { return "change the parameters or the inputs, then Reset"; }
  // UI thread, once per update before the output versions are computed. `workerRunning` is the
  // flag read for this update; `runEnded` is true once after every run, when the model is the UI
  // thread's again.
  virtual void syncPublishedState(bool /*workerRunning*/, bool /*runEnded*/) {}
  // Call whenever a different state is put on the output pins.
  void outputsChanged() { ++outputSerial; }
  // What a concrete evaluate asks once it has (re)built its model: start a run now? "play on
  // reset", unless the node was just opened (see openStopped).
  bool playsOnReset() { return !std::exchange(holdPlayOnReset, false) && simulationParams.playOnReset(); }
  // The model's run; nothing without a model or for a node whose runs are not kept. UI thread;
  // while the worker runs, waits for the state of its next step boundary (one step, a bounded wait).
  virtual std::optional<KeptRun> runToKeep() { return std::nullopt; }
  // The run from a project, once: the first evaluate after opening takes it, whether or not it can
  // build a model.
  std::optional<KeptRun> takeOpenedRun() { return std::exchange(openedRun, std::nullopt); }

 private:
  std::thread worker;
  bool playedSinceSync = false;
  bool holdPlayOnReset = false;
  std::uint64_t outputSerial = 0;
  std::optional<KeptRun> openedRun;
};

template <class Condition, class Step>
void SimulationNode::stepLoop(Condition&& condition, Step&& step) {
  using Clock = std::chrono::steady_clock;
  // Time is summed in clock ticks and converted once per step, so steps shorter than a
  // millisecond still add up.
  const std::int64_t startMilliseconds = elapsedMilliseconds.load();
  Clock::duration runTime{0};
  Clock::time_point last = Clock::now();
  int steps = 0;
  while (condition()) {
    if (!running.load()) {
      break;
    }
    if (simulationParams.stopAfter() && steps >= simulationParams.iterations()) {
      break;
    }
    if constexpr (std::is_same_v<decltype(step()), StateHealth>) {
      if (const StateHealth health = step(); health != StateHealth::Finite) {
        nonFiniteHealth.store(health);
        nonFiniteIteration.store(iterationCount.load() + 1);
        break;
      }
    } else {
      step();
    }
    ++steps;
    iterationCount.fetch_add(1);
    const Clock::time_point now = Clock::now();
    runTime += now - last;
    last = now;
    elapsedMilliseconds.store(startMilliseconds +
                              std::chrono::duration_cast<std::chrono::milliseconds>(runTime).count());
  }
  running.store(false);
  // A run that ends by itself (step limit) must reach the screen without waiting for input.
  wakeUi();
}
