/*
 * Steps the heat equation explicitly on a mesh. Each step reads D from the params, asks the
 * Laplacian for a stable sub-step count, and writes u + d·Lu into a second buffer. The buffers are
 * swapped only when every written value is finite. resumeFrom only overwrites values, while
 * setConcentrations also resets the recorded maximum.
 */
#include "diffusion/diffusion.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "mesh/vertex_colors.h"

namespace {
void requireLength(std::size_t values, std::size_t expected) {
  if (values != expected) {
    throw std::invalid_argument("Diffusion needs one value per mesh vertex: got " + std::to_string(values) +
                                " values for " + std::to_string(expected) + " vertices.");
  }
}
}  // namespace

Diffusion::Diffusion(const HalfEdgeMesh& mesh, std::vector<float> initial, const DiffusionParams* params)
    : operatorRows(mesh), state(std::move(initial)), next(state.size()), params(params) {
  requireLength(state.size(), mesh.vertices().size());
  maximum = largestValue(state);
}

void Diffusion::resumeFrom(std::span<const float> values) {
  requireLength(values.size(), state.size());
  std::copy(values.begin(), values.end(), state.begin());
}

// Unlike resumeFrom, this also resets the maximum to the new values.
void Diffusion::setConcentrations(std::span<const float> values) {
  resumeFrom(values);
  maximum = largestValue(state);
}

StateHealth Diffusion::step() {
  const float D = params->scalarD();
  const int parts = operatorRows.stableSubSteps(D);
  // D / 1 is D: a stable step is exactly the single step.
  const float d = D / static_cast<float>(parts);
  for (int part = 0; part < parts; ++part) {
    const float* u = state.data();
    float* out = next.data();
    HealthFold fold;
    operatorRows.visit([&](const auto& rows) {
      rows.sweep(u, [&](std::size_t i, float lu) {
        out[i] = u[i] + d * lu;
        fold.add(out[i]);
      });
    });
    // State keeps the last finite sub-step; the bad values stay in next for diagnose.
    if (!fold.finite()) {
      return diagnose({next});
    }
    // The swap leaves the old values in next, to be overwritten by the following sub-step.
    state.swap(next);
  }
  return StateHealth::Finite;
}
