// ReactionDiffusionNode<T> ("Reaction-diffusion:\n" + model name): runs a ReactionDiffusion<T> on a
// worker thread. Starts from its connected "u concentrations" / "v concentrations" inputs, or the
// model's default arrays for those not connected, drawn from its seed (fresh for a new node). New
// inputs and Reset restart the model in place with the panel's current parameters; a new mesh builds a
// new model. A new seed resets the node. A run kept in a project resumes where it was saved.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mesh/mesh.h"
#include "node/input_check.h"
#include "node/input_update.h"
#include "node/model_simulation_node.h"
#include "node/node_color.h"
#include "node/seed.h"
#include "reaction_diffusion/initial_arrays.h"
#include "reaction_diffusion/reaction_diffusion.h"
#include "reaction_diffusion/reaction_diffusion_drawable.h"
#include "reaction_diffusion/reaction_diffusion_state.h"

template <class T>
class ReactionDiffusionNode : public ModelSimulationNode<ReactionDiffusion<T>, ReactionDiffusionState> {
  using Base = ModelSimulationNode<ReactionDiffusion<T>, ReactionDiffusionState>;

 public:
  explicit ReactionDiffusionNode(int& nextId)
      : Base(nextId++, std::string("Reaction-diffusion:\n") + T::title, nodeColor(NodeCategory::ReactionDiffusion)) {
    params.start.entry("seed").commit(freshSeed());
    this->declarePins(nextId,
                      {{"mesh", PinType::Mesh},
                       {"u concentrations", PinType::VertexValues},
                       {"v concentrations", PinType::VertexValues}},
                      {{"u concentrations", PinType::VertexValues}, {"v concentrations", PinType::VertexValues}});
  }
  ~ReactionDiffusionNode() override { this->stop(); }

  // Needs "mesh"; connected arrays must hold one value per mesh vertex, else the worker stops and the
  // model, the drawable and the outputs go, and the panel says why.
  void evaluate(InputUpdate& update) override;
  IDrawable* drawable() override { return colorsDrawable.get(); }
  IParameters* parameters() override { return &params; }
  std::vector<std::string> keptArrayNames() const override { return {"u", "v"}; }

  typename T::Params params;
  std::string inputProblem;

 protected:
  void capture(const ReactionDiffusion<T>& model, ReactionDiffusionState& slot) const override {
    model.copyState(slot.u, slot.v);
    slot.uRange = model.uRange();
    slot.vRange = model.vRange();
  }
  void publishOutputs(const std::shared_ptr<const ReactionDiffusionState>& state) override {
    this->outputs[0].data = PinData(state, const_cast<std::vector<float>*>(&state->u));
    this->outputs[1].data = PinData(state, const_cast<std::vector<float>*>(&state->v));
  }
  StateHealth stepModel(ReactionDiffusion<T>& model) override { return model.iterate(); }
  StateHealth stepAndCapture(ReactionDiffusion<T>& model, ReactionDiffusionState& slot) override {
    const StateHealth health = model.iterate(slot.u, slot.v);
    slot.uRange = model.uRange();
    slot.vRange = model.vRange();
    return health;
  }
  std::vector<std::pair<std::string, std::vector<float>>> keptArrays(
      const ReactionDiffusionState& state) const override {
    return {{"u", state.u}, {"v", state.v}};
  }
  std::string nonFiniteHint() const override { return "try other reaction parameters, then Reset"; }

 private:
  void drop() {
    this->dropModel();
    colorsDrawable.reset();
    this->updateOutputVersions();
  }
  void resetModel(Mesh* mesh, bool meshChanged, std::vector<float> u0, std::vector<float> v0,
                  const std::optional<KeptRun>& opened);

  std::unique_ptr<ReactionDiffusionDrawable<T>> colorsDrawable;
};

template <class T>
void ReactionDiffusionNode<T>::evaluate(InputUpdate& update) {
  SimulationNode::evaluate(update);
  const std::optional<KeptRun> opened = this->takeOpenedRun();
  inputProblem.clear();
  Mesh* mesh = update.get<Mesh>("mesh");
  if (!mesh) {
    drop();
    return;
  }
  const std::size_t n = mesh->elements.vertices().size();
  const auto* uInput = update.get<std::vector<float>>("u concentrations");
  const auto* vInput = update.get<std::vector<float>>("v concentrations");
  for (const auto& [name, input] : {std::pair{"u concentrations", uInput}, std::pair{"v concentrations", vInput}}) {
    if (auto mismatch = input ? vertexCountMismatch(name, input->size(), n) : std::nullopt) {
      inputProblem = *mismatch;
      drop();
      return;
    }
  }
  auto [u0, v0] = initialArrays<T>(params, n, uInput, vInput);
  resetModel(mesh, update.changed("mesh"), std::move(u0), std::move(v0),
             opened && opened->fits(n) ? opened : std::nullopt);
}

template <class T>
void ReactionDiffusionNode<T>::resetModel(Mesh* mesh, bool meshChanged, std::vector<float> u0, std::vector<float> v0,
                                          const std::optional<KeptRun>& opened) {
  this->stop();
  if (this->model && !meshChanged) {
    this->model->setParams(params);
    this->model->setInitial(u0, v0);
    this->stateWasReset();
  } else {
    this->installModel(
        std::make_shared<ReactionDiffusion<T>>(mesh->elements, params, std::move(u0), std::move(v0), 0.1f));
  }
  if (opened) {
    this->model->resumeFrom(opened->arrays.at(0).second, opened->arrays.at(1).second, opened->iterations);
    this->stateWasResumed(opened->iterations);
  }
  if (!colorsDrawable || meshChanged) {
    colorsDrawable = std::make_unique<ReactionDiffusionDrawable<T>>(this->model, this->shownState(), mesh);
  }
  this->updateOutputVersions();
  if (this->playsOnReset()) {
    this->play();
  }
}
