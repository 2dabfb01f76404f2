#include "diffusion/diffusion_drawable.h"

namespace {
const glm::vec3 kLow(0.15f, 0.15f, 0.15f);
const glm::vec3 kHigh(1.0f, 0.0f, 0.0f);
}  // namespace

DiffusionDrawable::DiffusionDrawable(norvale::webgpu::WGPUContext* context,
                                     const std::shared_ptr<const DiffusionState>& state, Mesh* mesh)
    : VertexValuesDrawable(context, nullptr, mesh, true, kLow, kHigh), state(state) {
  DiffusionDrawable::refresh(context);
}

void DiffusionDrawable::refresh(norvale::webgpu::WGPUContext* context) {
  values = state ? &state->concentrations : nullptr;
  VertexValuesDrawable::refresh(context);
}
