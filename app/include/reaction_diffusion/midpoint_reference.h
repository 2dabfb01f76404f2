// MidpointReference<T>: one reaction-diffusion iteration written out step by step — two per-triangle
// diffusion models, reactions on whole arrays, the midpoint state, a second diffusion and reaction
// pass. Kept as the plain definition that ReactionDiffusion<T> is checked and measured against.
#pragma once

#include <algorithm>
#include <limits>
#include <vector>

#include "diffusion/per_triangle_diffusion.h"
#include "mesh/elements/half_edge_mesh.h"
#include "reaction_diffusion/reaction_diffusion_state.h"

template <class T>
class MidpointReference {
 public:
  // Members initialise in declaration order, so u and v must stay declared before the scratch
  // arrays and the diffusion models, whose initialisers read their sizes and values.
  MidpointReference(const HalfEdgeMesh& mesh, const typename T::Params& params, std::vector<float> u0,
                    std::vector<float> v0, float dt = 0.1f)
      : params(params),
        u(std::move(u0)),
        v(std::move(v0)),
        deltaU(u.size()),
        deltaV(v.size()),
        uMid(u.size()),
        vMid(v.size()),
        uDiffusion(mesh, u),
        vDiffusion(mesh, v),
        dt(dt) {}

  void iterate() {
    const float Du = T::diffusionU(params), Dv = T::diffusionV(params);
    // Each diffusion model steps from the concentrations it holds, which equal u and v here
    // because construction and the end of every iteration set them.
    uDiffusion.step(Du);
    vDiffusion.step(Dv);
    T::reactionU(params, u, v, deltaU);
    T::reactionV(params, u, v, deltaV);
    for (std::size_t i = 0; i < u.size(); ++i) {
      // Half step, e.g. u 1, diffused 1.2, deltaU 0.4, dt 0.1: 1 + (0.2 + 0.4) × 0.05 = 1.03.
      uMid[i] = u[i] + (uDiffusion.concentrations[i] - u[i] + deltaU[i]) * 0.5f * dt;
      vMid[i] = v[i] + (vDiffusion.concentrations[i] - v[i] + deltaV[i]) * 0.5f * dt;
    }
    // The second diffusion must start from the midpoint state, not from u.
    uDiffusion.setConcentrations(uMid);
    vDiffusion.setConcentrations(vMid);
    uDiffusion.step(Du);
    vDiffusion.step(Dv);
    T::reactionU(params, uMid, vMid, deltaU);
    T::reactionV(params, uMid, vMid, deltaV);
    // Starting at +infinity and −infinity lets the first vertex set both bounds.
    uRange = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    vRange = uRange;
    for (std::size_t i = 0; i < u.size(); ++i) {
      // The full step starts from u but takes its diffusion increment relative to uMid.
      u[i] += (uDiffusion.concentrations[i] - uMid[i] + deltaU[i]) * dt;
      v[i] += (vDiffusion.concentrations[i] - vMid[i] + deltaV[i]) * dt;
      uRange = {std::min(uRange.min, u[i]), std::max(uRange.max, u[i])};
      vRange = {std::min(vRange.min, v[i]), std::max(vRange.max, v[i])};
    }
    // Resyncs the diffusion models with the new state for the next iteration.
    uDiffusion.setConcentrations(u);
    vDiffusion.setConcentrations(v);
  }

  typename T::Params params;
  std::vector<float> u, v;
  ValueRange uRange, vRange;

 private:
  std::vector<float> deltaU, deltaV, uMid, vMid;
  PerTriangleDiffusion uDiffusion, vDiffusion;
  float dt;
};
