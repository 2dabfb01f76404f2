/*
 * Shows a shared diffusion snapshot's concentrations as per-vertex values between the colours kLow
 * and kHigh. refresh repoints the values at the snapshot, or at none, before the base refresh.
 */
#include "diffusion/diffusion_drawable.h"

namespace {
const glm::vec3 kLow(0.15f, 0.15f, 0.15f);
const glm::vec3 kHigh(1.0f, 0.0f, 0.0f);
}  // namespace

DiffusionDrawable::DiffusionDrawable(const std::shared_ptr<const DiffusionState>& state, Mesh* mesh)
    : VertexValuesDrawable(nullptr, mesh, true, kLow, kHigh), state(state) {
  DiffusionDrawable::refresh();
}

void DiffusionDrawable::refresh() {
  values = state ? &state->concentrations : nullptr;
  VertexValuesDrawable::refresh();
}
