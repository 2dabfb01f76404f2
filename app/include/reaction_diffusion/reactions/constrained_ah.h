// ConstrainedAH: a constrained activator-inhibitor, with production linear in both species but
// clamped to [0, f max] and [0, g max].
//   du/dt = clamp(au u + bu v + cu, 0, f max) - du u      dv/dt = clamp(av u + bv v + cv, 0, g max) - dv v
// Shown as (u / 7.5, u / 7.5, v / 10): yellow for u, blue for v on fixed scales.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "reaction_diffusion/initial_values.h"
#include "reaction_diffusion/reaction_diffusion_params.h"
#include "reaction_diffusion/reactions/reaction_terms.h"

struct ConstrainedAH : ReactionTerms<ConstrainedAH> {
  static constexpr const char* title = "Constrained activator-inhibitor";

  class Params : public ReactionDiffusionParams {
   public:
    explicit Params(float au = 0.08f, float bu = -0.08f, float cu = 0.04f, float du = 0.03f, float fMax = 0.2f,
                    float av = 0.1f, float bv = 0.0f, float cv = -0.15f, float dv = 0.08f, float gMax = 0.5f,
                    float uMax = 7.5f, float vMax = 10.0f, float Du = 0.002f, float Dv = 0.05f);
  };

  struct Rates {
    float au, bu, cu, du, fMax, av, bv, cv, dv, gMax;
    explicit Rates(const Params& params);
  };

  static float rateU(const Rates& r, float u, float v) {
    return std::max(0.0f, std::min(r.fMax, r.au * u + r.bu * v + r.cu)) - r.du * u;
  }
  static float rateV(const Rates& r, float u, float v) {
    return std::max(0.0f, std::min(r.gMax, r.av * u + r.bv * v + r.cv)) - r.dv * v;
  }

  // u: 20 % to 80 % of "u max" per vertex; v: 10 % to 90 % of "v max"; a fresh draw per vertex.
  static std::vector<float> initialU(const Params& params, std::size_t n, InitialValueGenerator& random);
  static std::vector<float> initialV(const Params& params, std::size_t n, InitialValueGenerator& random);
  static float diffusionU(const Params& params) { return params.diffusion.getFloat("Du"); }
  static float diffusionV(const Params& params) { return params.diffusion.getFloat("Dv"); }

  // Fixed divisors 7.5 and 10, the defaults of "u max" and "v max"; the ranges are not used.
  static void computeColors(const Params& params, std::span<const float> u, std::span<const float> v, ValueRange uRange,
                            ValueRange vRange, std::span<glm::vec3> colors);
};
