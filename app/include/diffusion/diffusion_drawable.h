// DiffusionDrawable: a diffusion node's concentrations on the mesh, dark grey (0) to red, scaled by
// the largest value the model was given, so the colours fade as the field spreads. Shows the newest
// snapshot the node holds.
#pragma once

#include <memory>

#include "diffusion/diffusion_state.h"
#include "mesh/vertex_values_drawable.h"

class DiffusionDrawable : public VertexValuesDrawable {
 public:
  // state is the node's handle to its shown snapshot; the node outlives the drawable.
  DiffusionDrawable(const std::shared_ptr<const DiffusionState>& state, Mesh* mesh);

  float getMaxValue() const override { return state ? state->maxConcentration : 1.0f; }
  void refresh() override;

 private:
  const std::shared_ptr<const DiffusionState>& state;
};
