// GrayScott: the Gray-Scott model, species a (u) fed at a rate and b (v) consuming it.
//   da/dt = -a b^2 + feed (1 - a)        db/dt = a b^2 - (kill + feed) b
// Starts from a = 1 everywhere and b = 1 at about one vertex in ten.
#pragma once

#include <cstddef>
#include <vector>

#include "reaction_diffusion/initial_values.h"
#include "reaction_diffusion/reaction_diffusion_params.h"
#include "reaction_diffusion/reactions/reaction_terms.h"

struct GrayScott : ReactionTerms<GrayScott> {
  static constexpr const char* title = "Gray-Scott";

  class Params : public ReactionDiffusionParams {
   public:
    explicit Params(float feed = 0.055f, float kill = 0.062f, float Da = 0.2097f, float Db = 0.105f);
  };

  struct Rates {
    float feed, kill;
    explicit Rates(const Params& params);
  };

  static float rateU(const Rates& r, float a, float b) { return -a * b * b + r.feed * (1.0f - a); }
  static float rateV(const Rates& r, float a, float b) { return a * b * b - (r.kill + r.feed) * b; }

  static std::vector<float> initialU(const Params& params, std::size_t n, InitialValueGenerator& random);
  static std::vector<float> initialV(const Params& params, std::size_t n, InitialValueGenerator& random);
  static float diffusionU(const Params& params) { return params.diffusion.getFloat("Da"); }
  static float diffusionV(const Params& params) { return params.diffusion.getFloat("Db"); }
};
