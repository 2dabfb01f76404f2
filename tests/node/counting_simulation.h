// A simulation node over a model whose state encodes its step number: after step k every value is k.
// A gate lets a test hold the worker at a chosen step; it never holds a worker that was asked to stop.
#pragma once

#include <atomic>
#include <climits>
#include <memory>
#include <thread>
#include <vector>

#include "node/input_update.h"
#include "node/model_simulation_node.h"
#include "node/node_color.h"

struct StepGate {
  std::atomic<long> allowed{LONG_MAX};  // steps the model may complete
  void open() { allowed.store(LONG_MAX); }
};

struct CountingModel {
  std::vector<float> values;
  long steps = 0;
  StepGate* gate;
  const std::atomic<bool>* running;

  void step() {
    while (steps >= gate->allowed.load() && running->load()) {
      std::this_thread::yield();
    }
    ++steps;
    for (float& value : values) {
      value = static_cast<float>(steps);
    }
  }
};

struct CountingState {
  std::vector<float> values;
  long steps = 0;
};

// Input "start" (the values the model starts from), output "values".
class CountingNode : public ModelSimulationNode<CountingModel, CountingState> {
 public:
  // Set at the start of the destructor: was the worker still running then?
  bool* workerRunningAtDestruction = nullptr;
  StepGate gate;
  int evaluations = 0;

  CountingNode(int& nextId) : ModelSimulationNode(nextId++, "Counting", nodeColor(NodeCategory::Diffusion)) {
    declarePins(nextId, {{"start", PinType::VertexValues}}, {{"values", PinType::VertexValues}});
  }
  ~CountingNode() override {
    if (workerRunningAtDestruction) {
      *workerRunningAtDestruction = running.load();
    }
    gate.open();
    stop();
  }

  void evaluate(InputUpdate& update) override {
    SimulationNode::evaluate(update);
    ++evaluations;
    const auto* start = update.get<std::vector<float>>("start");
    if (!start) {
      dropModel();
      updateOutputVersions();
      return;
    }
    stop();
    if (model) {
      model->values = *start;
      model->steps = 0;
      stateWasReset();
    } else {
      installModel(std::make_shared<CountingModel>(CountingModel{*start, 0, &gate, &running}));
    }
    updateOutputVersions();
    if (simulationParams.playOnReset()) {
      play();
    }
  }

  const CountingModel* currentModel() const { return model.get(); }

 protected:
  void capture(const CountingModel& m, CountingState& slot) const override {
    slot.values.assign(m.values.begin(), m.values.end());
    slot.steps = m.steps;
  }
  void publishOutputs(const std::shared_ptr<const CountingState>& state) override {
    outputs[0].data = PinData(state, const_cast<std::vector<float>*>(&state->values));
  }
  StateHealth stepModel(CountingModel& m) override {
    m.step();
    return StateHealth::Finite;
  }
};
