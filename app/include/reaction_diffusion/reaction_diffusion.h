// ReactionDiffusion<T>: two species u and v on the petal, each spreading by its own diffusion
// coefficient and reacting by the model T (reactions/), advanced by the explicit midpoint method
// with time step dt:
//
//   uMid = u + (Du L u + T::rateU(u, v)) dt / 2
//   u   += (Du L uMid + T::rateU(uMid, vMid)) dt          (v likewise)
//
// with L the integrated cotangent Laplacian, so that Du L u is the increment of one diffusion step.
// The operator is built once per model; an iteration is two passes over its rows, each advancing
// both species and their reactions together (the species are stored interleaved, so one neighbour
// fetch brings both), and allocates nothing. The parameters are a copy, taken at construction and by
// setParams: panel edits reach a model when its node resets it. No clamping.
//
// Where dt x D would be unstable on the mesh for either species (CotanLaplacian::stableSubSteps), an
// iteration is k midpoint steps of dt / k, k the smallest that is stable; elsewhere it is exactly the
// single step. A step whose state would not be finite is not taken: the state stays the last finite
// one and iterate says what went wrong.
#pragma once

#include <algorithm>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "diffusion/cotan_laplacian.h"
#include "diffusion/diffusion_params.h"
#include "mesh/elements/half_edge_mesh.h"
#include "node/state_health.h"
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
        uDiffusion(T::diffusionU(parameters)),
        vDiffusion(T::diffusionV(parameters)),
        dt(dt),
        parts(stableParts()) {
    requireLengths(u0.size(), v0.size(), mesh.vertices().size());
    state.resize(u0.size());
    mid.resize(u0.size());
    next.resize(u0.size());
    setInitial(u0, v0);
  }

  // Takes new parameters (the worker is stopped): reactions, diffusion coefficients and with them the
  // sub-steps. The operator, which depends on the mesh alone, stays.
  void setParams(const Params& params) {
    parameters = params;
    uDiffusion = DiffusionParams(T::diffusionU(parameters));
    vDiffusion = DiffusionParams(T::diffusionV(parameters));
    parts = stableParts();
  }

  // Replaces both species (same lengths as before, std::invalid_argument otherwise); the ranges keep
  // their last values.
  void setInitial(std::span<const float> u0, std::span<const float> v0) {
    requireLengths(u0.size(), v0.size(), state.size());
    for (std::size_t i = 0; i < state.size(); ++i) {
      state[i] = glm::vec2(u0[i], v0[i]);
    }
  }

  // Takes the state a run reached after `iterations` (kept in a project): both species, and the value
  // ranges the last of those iterations found (none, all 0, before the first). Same lengths as before,
  // std::invalid_argument otherwise.
  void resumeFrom(std::span<const float> u, std::span<const float> v, int iterations) {
    setInitial(u, v);
    if (iterations == 0) {
      uValues = {};
      vValues = {};
      return;
    }
    glm::vec2 low(std::numeric_limits<float>::infinity()), high(-std::numeric_limits<float>::infinity());
    for (const glm::vec2 s : state) {
      low = glm::min(low, s);
      high = glm::max(high, s);
    }
    uValues = {low.x, high.x};
    vValues = {low.y, high.y};
  }

  // One time step. Worker thread while the simulation plays.
  StateHealth iterate() { return iterate(nullptr, nullptr); }
  // One time step that also leaves the new state in u and v, as copyState would, but written as
  // the step computes it rather than read back in a second pass (for snapshots of big meshes). When
  // the step is not Finite, u and v hold nothing of use.
  StateHealth iterate(std::vector<float>& u, std::vector<float>& v) {
    u.resize(state.size());
    v.resize(state.size());
    return iterate(u.data(), v.data());
  }
  // Midpoint steps per iteration (1 where a single one is stable).
  int subSteps() const { return parts; }

  // Both species into arrays of the mesh's vertex count; no allocation when they already have it.
  void copyState(std::vector<float>& u, std::vector<float>& v) const {
    u.resize(state.size());
    v.resize(state.size());
    for (std::size_t i = 0; i < state.size(); ++i) {
      u[i] = state[i].x;
      v[i] = state[i].y;
    }
  }
  // Copies of one species, for checks.
  std::vector<float> u() const { return species(0); }
  std::vector<float> v() const { return species(1); }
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

  int stableParts() const {
    return laplacian.stableSubSteps(double(dt) * std::max(uDiffusion.scalarD(), vDiffusion.scalarD()));
  }
  StateHealth iterate(float* uCopy, float* vCopy) {
    // dt / 1 is dt: a stable iteration is exactly the single step.
    const float h = dt / static_cast<float>(parts);
    for (int part = 0; part < parts; ++part) {
      const bool last = part + 1 == parts;
      const StateHealth health =
          uCopy != nullptr && last ? advance<true>(h, uCopy, vCopy) : advance<false>(h, nullptr, nullptr);
      if (health != StateHealth::Finite) {
        return health;
      }
    }
    return StateHealth::Finite;
  }
  template <bool Copy>
  StateHealth advance(float step, float* uCopy, float* vCopy);

  std::vector<float> species(int which) const {
    std::vector<float> values(state.size());
    for (std::size_t i = 0; i < state.size(); ++i) {
      values[i] = state[i][which];
    }
    return values;
  }

  Params parameters;
  CotanLaplacian laplacian;
  std::vector<glm::vec2> state;  // (u, v) per merged vertex
  std::vector<glm::vec2> mid;    // the midpoint state
  std::vector<glm::vec2> next;   // the new state, swapped in once it is known to be finite
  DiffusionParams uDiffusion, vDiffusion;
  ValueRange uValues, vValues;
  float dt;
  int parts;  // midpoint steps per iteration
};

template <class T>
template <bool Copy>
StateHealth ReactionDiffusion<T>::advance(float step, float* uCopy, float* vCopy) {
  const glm::vec2 D(uDiffusion.scalarD(), vDiffusion.scalarD());
  const typename T::Rates rates(parameters);
  const glm::vec2* now = state.data();
  glm::vec2* half = mid.data();
  glm::vec2* after = next.data();
  auto reaction = [&](glm::vec2 s) { return glm::vec2(T::rateU(rates, s.x, s.y), T::rateV(rates, s.x, s.y)); };
  glm::vec2 low(std::numeric_limits<float>::infinity()), high(-std::numeric_limits<float>::infinity());
  HealthFold fold;
  laplacian.visit([&](const auto& rows) {
    const float halfStep = 0.5f * step;
    rows.sweep(now, [&](std::size_t i, glm::vec2 ln) { half[i] = now[i] + (D * ln + reaction(now[i])) * halfStep; });
    rows.sweep(half, [&](std::size_t i, glm::vec2 lh) {
      after[i] = now[i] + (D * lh + reaction(half[i])) * step;
      if constexpr (Copy) {
        uCopy[i] = after[i].x;
        vCopy[i] = after[i].y;
      }
      fold.add(after[i].x);
      fold.add(after[i].y);
      low = glm::min(low, after[i]);
      high = glm::max(high, after[i]);
    });
  });
  if (!fold.finite()) {
    return diagnose({std::span<const float>(&mid.data()->x, 2 * mid.size()),
                     std::span<const float>(&next.data()->x, 2 * next.size())});
  }
  state.swap(next);
  uValues = {low.x, high.x};
  vValues = {low.y, high.y};
  return StateHealth::Finite;
}
