// ReactionDiffusion<T>: two species u and v on the petal, each spreading by its own diffusion
// coefficient and reacting by the model T (reactions/), advanced by the explicit midpoint method
// with time step dt:
//
//   uMid = u + (Du L u + T::rateU(u, v)) dt / 2
//   u   += (Du L uMid + T::rateU(uMid, vMid)) dt          (v likewise)
//
// with L the integrated cotangent Laplacian, so that Du L u is the increment of one diffusion step.
// The operator is built once per model; an iteration is two passes over its rows, each advancing
// both species and their reactions together, and allocates nothing. The parameters are the copy
// taken at construction: panel edits reach a model only when it is built again. No clamping.
#pragma once

#include <algorithm>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "diffusion/cotan_laplacian.h"
#include "diffusion/diffusion_params.h"
#include "mesh/elements/half_edge_mesh.h"
#include "reaction_diffusion/reaction_diffusion_state.h"

template <class T>
class ReactionDiffusion {
 public:
  using Params = typename T::Params;

  // u0 and v0 hold one value per merged vertex (std::invalid_argument otherwise).
  ReactionDiffusion(const HalfEdgeMesh& mesh, const Params& params, std::vector<float> u0, std::vector<float> v0,
                    float dt = 0.1f)
      : parameters(params),
        laplacian(mesh),
        uState(std::move(u0)),
        vState(std::move(v0)),
        uMid(uState.size()),
        vMid(vState.size()),
        uDiffusion(T::diffusionU(parameters)),
        vDiffusion(T::diffusionV(parameters)),
        dt(dt) {
    requireLengths(uState.size(), vState.size(), mesh.vertices().size());
  }

  // Replaces both species (same lengths as before, std::invalid_argument otherwise); the ranges keep
  // their last values.
  void setInitial(std::span<const float> u0, std::span<const float> v0) {
    requireLengths(u0.size(), v0.size(), uState.size());
    std::copy(u0.begin(), u0.end(), uState.begin());
    std::copy(v0.begin(), v0.end(), vState.begin());
  }

  // One time step. Worker thread while the simulation plays.
  void iterate();

  const std::vector<float>& u() const { return uState; }
  const std::vector<float>& v() const { return vState; }
  ValueRange uRange() const { return uValues; }
  ValueRange vRange() const { return vValues; }
  const Params& params() const { return parameters; }
  float timeStep() const { return dt; }

 private:
  static void requireLengths(std::size_t u, std::size_t v, std::size_t vertices) {
    if (u != vertices || v != vertices) {
      throw std::invalid_argument("Reaction-diffusion needs one value of each species per mesh vertex: got " +
                                  std::to_string(u) + " and " + std::to_string(v) + " values for " +
                                  std::to_string(vertices) + " vertices.");
    }
  }

  Params parameters;
  CotanLaplacian laplacian;
  std::vector<float> uState, vState;
  std::vector<float> uMid, vMid;
  DiffusionParams uDiffusion, vDiffusion;
  ValueRange uValues, vValues;
  float dt;
};

template <class T>
void ReactionDiffusion<T>::iterate() {
  const float Du = uDiffusion.scalarD();
  const float Dv = vDiffusion.scalarD();
  const typename T::Rates rates(parameters);
  const std::size_t n = uState.size();
  const std::uint32_t* offsets = laplacian.rowOffsets().data();
  const CotanLaplacian::Entry* entries = laplacian.rowEntries().data();
  float* u = uState.data();
  float* v = vState.data();
  float* um = uMid.data();
  float* vm = vMid.data();

  const float half = 0.5f * dt;
  for (std::size_t i = 0; i < n; ++i) {
    const float ui = u[i], vi = v[i];
    float lu = 0.0f, lv = 0.0f;
    for (std::uint32_t k = offsets[i]; k < offsets[i + 1]; ++k) {
      const CotanLaplacian::Entry e = entries[k];
      lu += e.weight * (u[e.column] - ui);
      lv += e.weight * (v[e.column] - vi);
    }
    um[i] = ui + (Du * lu + T::rateU(rates, ui, vi)) * half;
    vm[i] = vi + (Dv * lv + T::rateV(rates, ui, vi)) * half;
  }

  float uMin = std::numeric_limits<float>::infinity(), uMax = -uMin;
  float vMin = uMin, vMax = -uMin;
  for (std::size_t i = 0; i < n; ++i) {
    const float ui = um[i], vi = vm[i];
    float lu = 0.0f, lv = 0.0f;
    for (std::uint32_t k = offsets[i]; k < offsets[i + 1]; ++k) {
      const CotanLaplacian::Entry e = entries[k];
      lu += e.weight * (um[e.column] - ui);
      lv += e.weight * (vm[e.column] - vi);
    }
    u[i] += (Du * lu + T::rateU(rates, ui, vi)) * dt;
    v[i] += (Dv * lv + T::rateV(rates, ui, vi)) * dt;
    uMin = std::min(uMin, u[i]);
    uMax = std::max(uMax, u[i]);
    vMin = std::min(vMin, v[i]);
    vMax = std::max(vMax, v[i]);
  }
  uValues = {uMin, uMax};
  vValues = {vMin, vMax};
}
