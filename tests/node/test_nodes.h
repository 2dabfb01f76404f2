// Small nodes for driving the graph in tests: a root publishing a "mesh", a source publishing a
// value on demand, a pass-through and a two-input node. Every evaluate is logged with the
// names it saw changed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "node/input_update.h"
#include "node/node.h"
#include "node/node_color.h"

using Values = std::vector<float>;

// Shared log of evaluations, in call order.
struct EvaluationLog {
  struct Entry {
    int nodeId;
    std::vector<std::string> changed;
  };
  std::vector<Entry> entries;
  int countFor(int nodeId) const {
    int count = 0;
    for (const Entry& entry : entries) {
      count += entry.nodeId == nodeId;
    }
    return count;
  }
};

struct LoggingNode : Node {
  EvaluationLog* log;
  LoggingNode(int& nextId, std::string title, EvaluationLog* log)
      : Node(nextId++, std::move(title), nodeColor(NodeCategory::Values)), log(log) {}

  void record(const InputUpdate& update) {
    std::vector<std::string> changed;
    for (const Pin& pin : inputs) {
      if (update.changed(pin.name)) {
        changed.push_back(pin.name);
      }
    }
    if (log) {
      log->entries.push_back({id, changed});
    }
  }
  const Values* published(const std::string& output = "out") {
    return static_cast<const Values*>(findOutput(output)->data.get());
  }
};

struct RootNode : LoggingNode {
  RootNode(int& nextId, EvaluationLog* log = nullptr) : LoggingNode(nextId, "Mesh", log) {
    declarePins(nextId, {}, {{"mesh", PinType::Mesh}});
  }
  void evaluate(InputUpdate& update) override { record(update); }
};

// Publishes a fresh object on every publish; evaluate never runs (its "mesh" stays empty).
struct SourceNode : LoggingNode {
  SourceNode(int& nextId, EvaluationLog* log = nullptr) : LoggingNode(nextId, "Source", log) {
    declarePins(nextId, {{"mesh", PinType::Mesh}}, {{"out", PinType::VertexValues}});
  }
  void publish(float value) { outputs[0].data = std::make_shared<Values>(Values{value}); }
  void evaluate(InputUpdate& update) override { record(update); }
};

// Copies "in" to "out"; drops "out" when "in" is missing.
struct PassNode : LoggingNode {
  PassNode(int& nextId, EvaluationLog* log = nullptr) : LoggingNode(nextId, "Pass", log) {
    declarePins(nextId, {{"mesh", PinType::Mesh}, {"in", PinType::VertexValues}}, {{"out", PinType::VertexValues}});
  }
  void evaluate(InputUpdate& update) override {
    record(update);
    const Values* in = update.get<Values>("in");
    if (!in) {
      clearOutputs();
      return;
    }
    outputs[0].data = std::make_shared<Values>(*in);
  }
};

// "out" holds a[i] + b[i]; dropped when either is missing. Keeps the pointers it was given.
struct PairNode : LoggingNode {
  const Values* lastA = nullptr;
  const Values* lastB = nullptr;
  PairNode(int& nextId, EvaluationLog* log = nullptr) : LoggingNode(nextId, "Pair", log) {
    declarePins(nextId, {{"mesh", PinType::Mesh}, {"a", PinType::VertexValues}, {"b", PinType::VertexValues}},
                {{"out", PinType::VertexValues}});
  }
  void evaluate(InputUpdate& update) override {
    record(update);
    lastA = update.get<Values>("a");
    lastB = update.get<Values>("b");
    if (!lastA || !lastB || lastA->size() != lastB->size()) {
      clearOutputs();
      return;
    }
    auto sum = std::make_shared<Values>(*lastA);
    for (std::size_t i = 0; i < sum->size(); ++i) {
      (*sum)[i] += (*lastB)[i];
    }
    outputs[0].data = sum;
  }
};
