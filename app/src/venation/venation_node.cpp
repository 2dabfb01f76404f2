/*
 * Graph node that runs a Venation simulation on a worker thread, over a mesh, from a set of root
 * vertices. evaluate reuses the model and drawable when only the roots changed and rebuilds them
 * when the mesh changed. It resumes a run opened from a project when that run fits the mesh, and
 * drops everything when there is nothing to grow. runToKeep and run coordinate through
 * captureWanted, capturedMutex and capturedReady, so a save gets a copy taken between two steps.
 */
#include "venation/venation_node.h"

#include <vector>

#include "mesh/mesh.h"
#include "node/input_update.h"
#include "node/node_color.h"
#include "node/seed.h"
#include "selection/vertex_set.h"

namespace {

std::string skippedRootsText(std::size_t skipped, std::size_t total) {
  return std::to_string(skipped) + " of " + std::to_string(total) +
         " roots skipped: outside the mesh or on a vertex without triangles.";
}

// Stores the vertex count with the arrays, which the fits check compares to the mesh when the run
// is opened.
KeptRun keptRunOf(const Venation& venation, int iterations) {
  return KeptRun{iterations, venationArrays(venation.captureState()), venation.mesh().vertices().size()};
}

}  // namespace

VenationNode::VenationNode(int& nextId) : SimulationNode(nextId++, "Venation", nodeColor(NodeCategory::Venation)) {
  declarePins(nextId, {{"mesh", PinType::Mesh}, {"root vertices", PinType::VertexSelection}},
              {{"venation", PinType::Venation}});
  params.sources.entry("seed").commit(freshSeed());
}

VenationNode::~VenationNode() {
  stop();
}

void VenationNode::evaluate(InputUpdate& update) {
  SimulationNode::evaluate(update);
  const std::optional<KeptRun> opened = takeOpenedRun();
  Mesh* mesh = update.get<Mesh>("mesh");
  const VertexSet* selection = update.get<VertexSet>("root vertices");
  rootProblem.clear();
  if (!mesh || !selection || selection->empty()) {
    drop();
    return;
  }
  const std::vector<std::size_t> roots(selection->begin(), selection->end());
  const bool meshChanged = update.changed("mesh");
  // The model holds the mesh's elements, so only a mesh change needs a new model; with the same
  // model, the pin keeps pointing at it.
  if (model && !meshChanged) {
    model->reset(roots);
  } else {
    model = std::make_shared<Venation>(mesh->elements, params, roots);
    outputs[0].data = model;
  }
  if (model->skippedRoots() > 0) {
    rootProblem = skippedRootsText(model->skippedRoots(), roots.size());
  }
  // A run from a project continues where it was kept (the roots it grew from are in its graph).
  std::string ignored;
  // A run that fails validation is ignored quietly and growth starts from the roots.
  if (opened && opened->fits(mesh->elements.vertices().size())) {
    if (const std::optional<VenationState> state = venationStateFrom(opened->arrays, mesh->elements, ignored)) {
      model->restoreState(*state);
      iterationCount.store(opened->iterations);
    }
  }
  // No roots survived and no run was restored, so there is nothing to grow, yet the skipped-roots
  // message is kept for the panel.
  if (model->graph().empty()) {
    const std::string problem = rootProblem;
    drop();
    rootProblem = problem;
    return;
  }
  // With the same model, the drawable only has to start over; a new mesh needs one sized for it.
  if (linesDrawable && !meshChanged) {
    linesDrawable->reset();
  } else {
    linesDrawable = std::make_unique<VenationDrawable>(model, mesh->elements);
  }
  outputsChanged();
  updateOutputVersions();
  if (playsOnReset()) {
    play();
  }
}

void VenationNode::drop() {
  stop();
  linesDrawable.reset();
  model.reset();
  clearOutputs();
  outputsChanged();
  updateOutputVersions();
}

void VenationNode::run(std::shared_ptr<void> simulation) {
  const std::shared_ptr<Venation> venation = std::static_pointer_cast<Venation>(simulation);
  stepLoop([&] { return venation != nullptr; },
           [&] {
             venation->step();
             // exchange clears the request as it reads it, so one request gives one capture.
             if (captureWanted.exchange(false)) {
               // Counted by the loop once this returns.
               KeptRun kept = keptRunOf(*venation, iterationCount.load() + 1);
               {
                 std::lock_guard lock(capturedMutex);
                 captured = std::move(kept);
               }
               capturedReady.notify_all();
             }
           });
  // A save waiting for a step that will not come now wakes and copies the model itself.
  { std::lock_guard lock(capturedMutex); }
  // Taking the mutex before notifying means a waiter either already waits or has yet to test its
  // predicate, so the wake-up cannot fall between the two.
  capturedReady.notify_all();
}

// While a run goes on, this asks the worker for a copy after its next step and waits until the
// copy arrives or the run stops. Otherwise it stops the run and copies the model directly.
std::optional<KeptRun> VenationNode::runToKeep() {
  if (!model) {
    return std::nullopt;
  }
  if (running.load()) {
    std::unique_lock lock(capturedMutex);
    // Clearing any earlier capture first ensures the wait returns one made after this request.
    captured.reset();
    captureWanted.store(true);
    capturedReady.wait(lock, [&] { return captured.has_value() || !running.load(); });
    if (captured) {
      return std::exchange(captured, std::nullopt);
    }
  }
  // No run, or it ended before its next step: the model is this thread's once the worker is joined.
  stop();
  // Clears a request that the ended run never served, so it cannot fire in a later run.
  captureWanted.store(false);
  return keptRunOf(*model, iterationCount.load());
}

// Runs the full validation only for its message and discards the state.
std::string VenationNode::keptRunProblem(const KeptRun& run, const HalfEdgeMesh& mesh) const {
  std::string problem;
  venationStateFrom(run.arrays, mesh, problem);
  return problem;
}

void VenationNode::syncPublishedState(bool workerRunning, bool runEnded) {
  if (!model) {
    return;
  }
  if (!workerRunning) {
    model->queueWaitingSegments();  // a restored graph larger than the queue
  }
  const int iterations = iterationCount.load();
  const bool followRun = workerRunning && simulationParams.updateOutputWhilePlaying();
  // Publishes once when a run ends, and during a run only when output follows play and the step
  // count has moved.
  if (runEnded || (followRun && iterations != iterationsPublished)) {
    iterationsPublished = iterations;
    outputsChanged();
  }
}
