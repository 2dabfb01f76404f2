/*
 * Runs a node's simulation on a worker thread and reports its progress and output versions to the
 * graph. play stops any earlier run, takes the model from simulation() and starts run() on a
 * thread with denormals flushed. stop clears the shared running flag and joins the thread, and
 * reset and evaluate both go through stop before touching the atomic counters and health values
 * shared with the worker.
 */
#include "node/simulation_node.h"

#include <boost/container_hash/hash.hpp>

#include "node/denormals.h"
#include "node/input_update.h"
#include "node/version.h"

SimulationNode::SimulationNode(int id, std::string name, glm::vec4 color, bool keepsRuns)
    : Node(id, std::move(name), color), simulationParams(keepsRuns) {}

// Joins the worker first, because destroying a joinable std::thread calls std::terminate.
SimulationNode::~SimulationNode() {
  stop();
}

void SimulationNode::play() {
  stop();
  std::shared_ptr<void> model = simulation();
  // Without a model there is nothing to run, and the earlier run stays stopped.
  if (!model) {
    return;
  }
  nonFiniteIteration.store(0);
  nonFiniteHealth.store(StateHealth::Finite);
  running.store(true);
  playedSinceSync = true;
  // The handle keeps the model alive for the whole run, even if the node replaces it meanwhile.
  worker = std::thread([this, model] {
    flushDenormalsOnThisThread();
    run(model);
  });
}

std::optional<std::chrono::steady_clock::time_point> SimulationNode::nextChange(
    std::chrono::steady_clock::time_point now) const {
  // While the worker runs, a change is always due now; once stopped, none is scheduled.
  if (running.load()) {
    return now;
  }
  return std::nullopt;
}

std::vector<ParameterGroup*> SimulationNode::parameterGroups() {
  std::vector<ParameterGroup*> groups = Node::parameterGroups();
  groups.push_back(&simulationParams.group);
  return groups;
}

void SimulationNode::stop() {
  running.store(false);
  if (worker.joinable()) {
    worker.join();
  }
}

void SimulationNode::reset() {
  stop();
  InputUpdate update(inputs);
  evaluate(update);
}

std::uint64_t SimulationNode::outputVersion(const Pin& pin) const {
  // While playing without live output, the pin keeps its last version, so downstream nodes see no
  // change.
  if (running.load() && !simulationParams.updateOutputWhilePlaying()) {
    return pin.version;
  }
  if (!pin.data) {
    return 0;
  }
  // Otherwise the version mixes the data handle's version with outputSerial, so a change in either
  // gives a new value.
  std::size_t seed = handleVersion(pin.data);
  boost::hash_combine(seed, outputSerial);
  return seed;
}

void SimulationNode::updateOutputVersions() {
  const bool workerRunning = running.load();
  syncPublishedState(workerRunning, !workerRunning && playedSinceSync);
  if (!workerRunning) {
    playedSinceSync = false;
  }
  Node::updateOutputVersions();
}

void SimulationNode::evaluate(InputUpdate& /*update*/) {
  // Stopped first: a step in progress would otherwise count itself after the counters were zeroed.
  stop();
  iterationCount.store(0);
  elapsedMilliseconds.store(0);
  nonFiniteIteration.store(0);
  nonFiniteHealth.store(StateHealth::Finite);
}

std::optional<KeptRun> SimulationNode::keptRun() {
  if (!simulationParams.keepResult()) {
    return std::nullopt;
  }
  return openedRun ? openedRun : runToKeep();
}

std::string SimulationNode::nonFiniteProblem() const {
  const int iteration = nonFiniteIteration.load();
  // Reported only once the run has stopped; iteration 0 means no non-finite value was found.
  if (iteration == 0 || running.load()) {
    return {};
  }
  const char* what = nonFiniteHealth.load() == StateHealth::Infinite ? "infinite" : "undefined (NaN)";
  return std::string("values became ") + what + " at iteration " + std::to_string(iteration) + ": " + nonFiniteHint() +
         ". The run stopped; the last finite state is shown.";
}
