// DiffusionNode ("Diffusion"): spreads its input values over the mesh on a worker thread. New values
// on the same mesh restart the model from them; a new mesh builds a new model and drawable. A run kept
// in a project resumes where it was saved.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "diffusion/diffusion.h"
#include "diffusion/diffusion_drawable.h"
#include "diffusion/diffusion_params.h"
#include "diffusion/diffusion_state.h"
#include "node/model_simulation_node.h"

class DiffusionNode : public ModelSimulationNode<Diffusion, DiffusionState> {
 public:
  explicit DiffusionNode(int& nextId);
  ~DiffusionNode() override;

  // Needs "mesh" and "concentrations" of one value per mesh vertex; otherwise the worker stops and
  // the model, the drawable and the output go (a length mismatch also says why in the panel).
  void evaluate(InputUpdate& update) override;
  IDrawable* drawable() override { return valuesDrawable.get(); }
  IParameters* parameters() override { return &params; }
  std::vector<std::string> keptArrayNames() const override { return {"concentrations"}; }

  DiffusionParams params{0.001f};
  // Why the inputs were refused, or empty.
  std::string inputProblem;

 protected:
  void capture(const Diffusion& model, DiffusionState& slot) const override;
  void publishOutputs(const std::shared_ptr<const DiffusionState>& state) override;
  StateHealth stepModel(Diffusion& model) override { return model.step(); }
  std::vector<std::pair<std::string, std::vector<float>>> keptArrays(const DiffusionState& state) const override {
    return {{"concentrations", state.concentrations}};
  }
  std::string nonFiniteHint() const override { return "the input values are too large for a float"; }

 private:
  void drop();

  std::unique_ptr<DiffusionDrawable> valuesDrawable;
};
