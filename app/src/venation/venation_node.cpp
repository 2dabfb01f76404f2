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

}  // namespace

VenationNode::VenationNode(int& nextId, norvale::webgpu::WGPUContext* context)
    : SimulationNode(context, nextId++, "Venation", nodeColor(NodeCategory::Venation), /*keepsRuns=*/false) {
  declarePins(nextId, {{"mesh", PinType::Mesh}, {"root vertices", PinType::VertexSelection}},
              {{"venation", PinType::Venation}});
  params.sources.entry("seed").commit(freshSeed());
}

VenationNode::~VenationNode() {
  stop();
}

void VenationNode::evaluate(InputUpdate& update) {
  SimulationNode::evaluate(update);
  Mesh* mesh = update.get<Mesh>("mesh");
  const VertexSet* selection = update.get<VertexSet>("root vertices");
  rootProblem.clear();
  if (!mesh || !selection || selection->empty()) {
    drop();
    return;
  }
  const std::vector<std::size_t> roots(selection->begin(), selection->end());
  const bool meshChanged = update.changed("mesh");
  if (model && !meshChanged) {
    model->reset(roots);
  } else {
    model = std::make_shared<Venation>(mesh->elements, params, roots);
    outputs[0].data = model;
  }
  if (model->skippedRoots() > 0) {
    rootProblem = skippedRootsText(model->skippedRoots(), roots.size());
  }
  if (model->graph().empty()) {
    const std::string problem = rootProblem;
    drop();
    rootProblem = problem;
    return;
  }
  if (linesDrawable && !meshChanged) {
    linesDrawable->reset();
  } else {
    linesDrawable = std::make_unique<VenationDrawable>(context, model, mesh->elements);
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
  stepLoop([&] { return venation != nullptr; }, [&] { venation->step(); });
}

void VenationNode::syncPublishedState(bool workerRunning, bool runEnded) {
  if (!model) {
    return;
  }
  const int iterations = iterationCount.load();
  const bool followRun = workerRunning && simulationParams.updateOutputWhilePlaying();
  if (runEnded || (followRun && iterations != iterationsPublished)) {
    iterationsPublished = iterations;
    outputsChanged();
  }
}
