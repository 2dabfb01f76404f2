// ModelSimulationNode: a simulation node over a concrete Model whose state reaches the UI thread
// as snapshots of type State, each taken at a step boundary.
//
// The UI thread never reads memory the worker writes: while the worker runs, it takes the newest
// snapshot the worker has published (asking for the next one when the node is viewed or its
// outputs follow the run); when no worker runs it copies the model itself. The output pins alias
// arrays inside the shown snapshot, which stays untouched while any pin holds it. In steady play a
// publication copies into a recycled slot and allocates nothing.
//
// A concrete node implements:
//   capture(model, slot)       copy the model's state into a snapshot (no allocation once sized)
//   publishOutputs(snapshot)   point the output pins into the snapshot
//   stepModel(model)           one model step, on the worker; a step whose state would not be finite
//                              leaves the model as it was and says so (StateHealth), which ends the run
// and may override stepAndCapture(model, slot) (a step that writes its snapshot as it goes). A State
// with an `int iteration` member gets the number of iterations taken when it was copied; a node that
// keeps its runs in projects needs one, and names its arrays (keptArrayNames, keptArrays).
// and from its evaluate calls installModel (a new model), stateWasReset (the model's state was
// set anew) or dropModel (no model).
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "node/simulation_node.h"
#include "node/snapshot_pool.h"
#include "node/ui_wake.h"

template <class Model, class State>
class ModelSimulationNode : public SimulationNode {
 public:
  using SimulationNode::SimulationNode;
  ~ModelSimulationNode() override { stop(); }

  std::shared_ptr<void> simulation() const override { return model; }
  int subSteps() const override {
    if constexpr (requires(const Model& m) { m.subSteps(); }) {
      return model ? model->subSteps() : 1;
    } else {
      return 1;
    }
  }
  // The newest state the UI thread holds (what the drawable shows); null without a model.
  const std::shared_ptr<const State>& shownState() const { return shown; }

  void run(std::shared_ptr<void> simulation) override {
    const std::shared_ptr<Model> stepped = std::static_pointer_cast<Model>(simulation);
    // Written by the UI thread only while no worker runs.
    SnapshotPool<State>* snapshots = pool.get();
    stepLoop([&] { return stepped != nullptr && snapshots != nullptr; },
             [&] {
               StateHealth health = StateHealth::Finite;
               // The frame loop may be asleep: the new state is what it waits for.
               if (snapshots->stepAndPublishIfRequested([&](State* slot) {
                     health = slot != nullptr ? stepAndCapture(*stepped, *slot) : stepModel(*stepped);
                     if (slot != nullptr) {
                       // Counted once the step returns; this thread is the count's only writer.
                       stamp(*slot, iterationCount.load() + 1);
                     }
                     return health == StateHealth::Finite;
                   })) {
                 wakeUi();
               }
               return health;
             });
  }

 protected:
  // A kept run of this model: the arrays of a snapshot, named and ordered as keptArrayNames says.
  virtual std::vector<std::pair<std::string, std::vector<float>>> keptArrays(const State& /*state*/) const {
    return {};
  }
  std::optional<KeptRun> runToKeep() override {
    if constexpr (requires(const State& s) { int{s.iteration}; }) {
      const std::shared_ptr<const State> state = keptArrayNames().empty() ? nullptr : stateToKeep();
      if (state) {
        return KeptRun{state->iteration, keptArrays(*state), std::nullopt};
      }
    }
    return std::nullopt;
  }

  virtual void capture(const Model& model, State& slot) const = 0;
  virtual void publishOutputs(const std::shared_ptr<const State>& state) = 0;
  virtual StateHealth stepModel(Model& model) = 0;
  // One step that also leaves the state it ends with in the slot. A model whose step can write the
  // snapshot as it goes saves the separate pass of capture over the whole state. The slot is only
  // published when the step is Finite.
  virtual StateHealth stepAndCapture(Model& model, State& slot) {
    const StateHealth health = stepModel(model);
    if (health == StateHealth::Finite) {
      capture(model, slot);
    }
    return health;
  }

  // Takes a newly built model: fresh snapshot slots sized from it, and its state shown at once.
  void installModel(std::shared_ptr<Model> built) {
    stop();
    model = std::move(built);
    State prototype;
    capture(*model, prototype);
    pool = SnapshotPool<State>::create(prototype);
    captureNow();
  }
  // The model's state was set anew (the worker is stopped): show and publish it.
  void stateWasReset() { captureNow(); }
  // The model's state was set to that of a kept run after `iterations` (the worker is stopped): counted,
  // shown and published.
  void stateWasResumed(int iterations) {
    iterationCount.store(iterations);
    captureNow();
  }
  // No model: the worker stops first, then the model, the snapshots and the outputs go.
  void dropModel() {
    stop();
    model.reset();
    pool.reset();
    shown.reset();
    clearOutputs();
    outputsChanged();
  }

  void syncPublishedState(bool workerRunning, bool runEnded) override {
    if (!model) {
      return;
    }
    if (!workerRunning) {
      if (runEnded) {
        captureNow();  // the final state of the run
      }
      return;
    }
    if (auto newest = pool->take()) {
      shown = std::move(newest);
      ++shownSerial;
    }
    const bool outputsFollow = simulationParams.updateOutputWhilePlaying();
    if (selected || outputsFollow) {
      pool->request();
    }
    if (outputsFollow) {
      publishShown();
    }
  }

  std::shared_ptr<Model> model;

 private:
  // The state for a project to keep: the model's own when no worker runs; while one runs, the
  // snapshot of its next step boundary, waited for at most `patience` (the newest shown one after
  // that). Null without a model.
  std::shared_ptr<const State> stateToKeep(std::chrono::milliseconds patience = std::chrono::seconds(2)) {
    if (!model) {
      return nullptr;
    }
    if (running.load()) {
      pool->request();
      const auto deadline = std::chrono::steady_clock::now() + patience;
      while (running.load() && std::chrono::steady_clock::now() < deadline) {
        if (auto newest = pool->take()) {
          shown = std::move(newest);
          ++shownSerial;
          return shown;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      if (running.load()) {
        return shown;
      }
    }
    stop();  // the run may have ended meanwhile: its thread goes before the model is read
    auto copy = std::make_shared<State>();
    capture(*model, *copy);
    stamp(*copy, iterationCount.load());
    return copy;
  }

  static void stamp(State& state, int iteration) {
    if constexpr (requires { state.iteration = iteration; }) {
      state.iteration = iteration;
    }
  }

  // UI thread with no worker running: the UI thread is the producer now.
  void captureNow() {
    const int iteration = iterationCount.load();
    if (pool->publish([&](State& slot) {
          capture(*model, slot);
          stamp(slot, iteration);
        })) {
      shown = pool->take();
    } else {
      // Every slot is still held downstream: a one-off copy of its own.
      auto copy = std::make_shared<State>();
      capture(*model, *copy);
      stamp(*copy, iteration);
      shown = std::move(copy);
    }
    ++shownSerial;
    publishShown();
  }

  void publishShown() {
    if (shown && outputSerialShown != shownSerial) {
      publishOutputs(shown);
      outputSerialShown = shownSerial;
      outputsChanged();
    }
  }

  std::shared_ptr<SnapshotPool<State>> pool;
  std::shared_ptr<const State> shown;
  std::uint64_t shownSerial = 0;
  std::uint64_t outputSerialShown = ~std::uint64_t(0);
};
