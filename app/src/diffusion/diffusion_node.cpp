/*
 * A graph node that diffuses per-vertex concentrations over a mesh. evaluate drops the model when
 * an input is missing or the sizes disagree. Otherwise it stops the run, then either reloads the
 * values into the existing model or builds a new one, and may resume an opened run. It then
 * rebuilds the drawable when needed and may play again. capture copies a model into a snapshot,
 * and publishOutputs exposes that snapshot's vector on the output pin.
 */
#include "diffusion/diffusion_node.h"

#include "mesh/mesh.h"
#include "node/input_check.h"
#include "node/input_update.h"
#include "node/node_color.h"

DiffusionNode::DiffusionNode(int& nextId)
    : ModelSimulationNode(nextId++, "Diffusion", nodeColor(NodeCategory::Diffusion)) {
  declarePins(nextId, {{"mesh", PinType::Mesh}, {"concentrations", PinType::VertexValues}},
              {{"concentrations", PinType::VertexValues}});
}

// Stops the run before the node's members are destroyed.
DiffusionNode::~DiffusionNode() {
  stop();
}

void DiffusionNode::evaluate(InputUpdate& update) {
  SimulationNode::evaluate(update);
  const std::optional<KeptRun> opened = takeOpenedRun();
  Mesh* mesh = update.get<Mesh>("mesh");
  const auto* values = update.get<std::vector<float>>("concentrations");
  inputProblem.clear();
  if (mesh && values) {
    if (auto mismatch = vertexCountMismatch("concentrations", values->size(), mesh->elements.vertices().size())) {
      inputProblem = *mismatch;
    }
  }
  if (!mesh || !values || !inputProblem.empty()) {
    drop();
    return;
  }
  stop();
  const bool meshChanged = update.changed("mesh");
  // With the same mesh the model is kept, which avoids rebuilding the Laplacian and its eigenvalue
  // estimate.
  if (model && !meshChanged) {
    model->setConcentrations(*values);
    stateWasReset();
  } else {
    installModel(std::make_shared<Diffusion>(mesh->elements, *values, &params));
  }
  // An opened run is applied only when it fits the vertex count, and its first array is taken as
  // the concentrations.
  if (opened && opened->fits(mesh->elements.vertices().size())) {
    model->resumeFrom(opened->arrays.at(0).second);
    stateWasResumed(opened->iterations);
  }
  // The drawable holds the mesh, so only a new mesh or a missing drawable rebuilds it.
  if (!valuesDrawable || meshChanged) {
    valuesDrawable = std::make_unique<DiffusionDrawable>(shownState(), mesh);
  }
  updateOutputVersions();
  if (playsOnReset()) {
    play();
  }
}

void DiffusionNode::drop() {
  dropModel();
  valuesDrawable.reset();
  updateOutputVersions();
}

void DiffusionNode::capture(const Diffusion& model, DiffusionState& slot) const {
  slot.concentrations.assign(model.concentrations().begin(), model.concentrations().end());
  slot.maxConcentration = model.maxConcentration();
}

void DiffusionNode::publishOutputs(const std::shared_ptr<const DiffusionState>& state) {
  // An aliasing handle: the pin shares ownership of the whole snapshot.
  outputs[0].data = PinData(state, const_cast<std::vector<float>*>(&state->concentrations));
}
