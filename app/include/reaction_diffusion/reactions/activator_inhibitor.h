// ActivatorInhibitor: an activator a (u) that catalyses itself and an inhibitor h (v) it produces,
// of the Gierer-Meinhardt type.
//   da/dt = rhoA a^2 / (h + kappa) + rhoA0 - muA a        dh/dt = rhoH a^2 + rhoH0 - muH h
// kappa keeps the rate finite where h is 0; with kappa 0 it is not.
//
// The diffusion coefficients are those of a Turing pattern on the operator's scale (eigenvalues of a
// few to a few tens on petal meshes): an activator-inhibitor pair forms spots only where Dh q times the
// activator's self-gain outweighs the reactions for some mode q of the mesh, which asks Dh of order
// 0.1 here. The start is the homogeneous steady state (a*, h*) with the activator jittered by 10 %, so
// the pattern grows out of the noise instead of out of an activator exploding over an absent inhibitor.
#pragma once

#include <cstddef>
#include <vector>

#include "reaction_diffusion/initial_values.h"
#include "reaction_diffusion/reaction_diffusion_params.h"
#include "reaction_diffusion/reactions/reaction_terms.h"

struct ActivatorInhibitor : ReactionTerms<ActivatorInhibitor> {
  static constexpr const char* title = "Activator-inhibitor";

  class Params : public ReactionDiffusionParams {
   public:
    explicit Params(float rhoA = 0.05f, float rhoA0 = 0.0125f, float rhoH = 0.05f, float rhoH0 = 0.0f,
                    float kappa = 1e-8f, float muA = 0.05f, float muH = 0.08f, float Da = 0.01f, float Dh = 0.4f);
  };

  struct Rates {
    float rhoA, rhoA0, rhoH, rhoH0, kappa, muA, muH;
    explicit Rates(const Params& params);
  };

  static float rateU(const Rates& r, float a, float h) { return r.rhoA * a * a / (h + r.kappa) + r.rhoA0 - r.muA * a; }
  static float rateV(const Rates& r, float a, float h) { return r.rhoH * a * a + r.rhoH0 - r.muH * h; }

  // The homogeneous steady state, neglecting kappa: a* = (rhoA muH / rhoH + rhoA0) / muA and
  // h* = (rhoH a*^2 + rhoH0) / muH.
  static float steadyA(const Params& params);
  static float steadyH(const Params& params);
  // a: a* x (0.9 + 0.2 r) per vertex, r a fresh draw in [0, 1]; h: h* everywhere.
  static std::vector<float> initialU(const Params& params, std::size_t n, InitialValueGenerator& random);
  static std::vector<float> initialV(const Params& params, std::size_t n, InitialValueGenerator& random);
  static float diffusionU(const Params& params) { return params.diffusion.getFloat("Da"); }
  static float diffusionV(const Params& params) { return params.diffusion.getFloat("Dh"); }
};
