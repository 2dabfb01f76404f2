// ActivatorInhibitorDing: the activator-inhibitor variant "Activator-inhibitor (Ding)", activator a
// (u) and inhibitor i (v).
//   da/dt = gA (a^2 + A0) / (i + k) - uA a        di/dt = gI a^2 + I0 - uI i
#pragma once

#include <cstddef>
#include <vector>

#include "reaction_diffusion/initial_values.h"
#include "reaction_diffusion/reaction_diffusion_params.h"
#include "reaction_diffusion/reactions/reaction_terms.h"

struct ActivatorInhibitorDing : ReactionTerms<ActivatorInhibitorDing> {
  static constexpr const char* title = "Activator-inhibitor (Ding)";

  class Params : public ReactionDiffusionParams {
   public:
    explicit Params(float gA = 0.08f, float A0 = 0.01f, float gI = 0.12f, float I0 = 0.0f, float k = 0.001f,
                    float uA = 0.03f, float uI = 0.03f, float Da = 0.01f, float Di = 0.5f);
  };

  struct Rates {
    float gA, A0, gI, I0, k, uA, uI;
    explicit Rates(const Params& params);
  };

  static float rateU(const Rates& r, float a, float i) { return r.gA * (a * a + r.A0) / (i + r.k) - r.uA * a; }
  static float rateV(const Rates& r, float a, float i) { return r.gI * a * a + r.I0 - r.uI * i; }

  // a: A0 x r per vertex, r a fresh draw in [0, 1]; i: I0 everywhere.
  static std::vector<float> initialU(const Params& params, std::size_t n, InitialValueGenerator& random);
  static std::vector<float> initialV(const Params& params, std::size_t n, InitialValueGenerator& random);
  static float diffusionU(const Params& params) { return params.diffusion.getFloat("Da"); }
  static float diffusionV(const Params& params) { return params.diffusion.getFloat("Di"); }
};
