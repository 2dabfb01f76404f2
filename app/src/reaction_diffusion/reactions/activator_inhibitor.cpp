/*
 * Sets up the activator-inhibitor reaction: the constructor registers seven reaction and two
 * diffusion constants under labels that Rates reads back, so a label must change in both places.
 * The starting fields come from the steady state: a noisy activator and a flat inhibitor.
 */
#include "reaction_diffusion/reactions/activator_inhibitor.h"

#include "reaction_diffusion/initial_values.h"

ActivatorInhibitor::Params::Params(float rhoA, float rhoA0, float rhoH, float rhoH0, float kappa, float muA, float muH,
                                   float Da, float Dh) {
  addReaction("rho A", rhoA, 0.025f, 0.1f);
  addReaction("rho A0", rhoA0, 0.00625f, 0.025f);
  addReaction("rho H", rhoH, 0.025f, 0.1f);
  addReaction("rho H0", rhoH0, 0.0f, 0.00001f);
  addReaction("kappa", kappa, 0.0f, 0.0001f, "%e");
  addReaction("mu A", muA, 0.025f, 0.1f);
  addReaction("mu H", muH, 0.04f, 0.16f);
  // The lower bounds are kept so that every saved value stays valid.
  addDiffusion("Da", Da, 0.0000125f, 0.02f);
  addDiffusion("Dh", Dh, 0.0005f, 0.8f);
}

ActivatorInhibitor::Rates::Rates(const Params& params)
    : rhoA(params.reactions.getFloat("rho A")),
      rhoA0(params.reactions.getFloat("rho A0")),
      rhoH(params.reactions.getFloat("rho H")),
      rhoH0(params.reactions.getFloat("rho H0")),
      kappa(params.reactions.getFloat("kappa")),
      muA(params.reactions.getFloat("mu A")),
      muH(params.reactions.getFloat("mu H")) {}

float ActivatorInhibitor::steadyA(const Params& params) {
  const Rates r(params);
  // Example: rho A 0.05, mu H 0.08, rho H 0.05, rho A0 0.0125, mu A 0.05 give (0.08 + 0.0125) /
  // 0.05 = 1.85.
  return (r.rhoA * r.muH / r.rhoH + r.rhoA0) / r.muA;
}

float ActivatorInhibitor::steadyH(const Params& params) {
  const Rates r(params);
  const float a = steadyA(params);
  // With a 1.85, rho H 0.05, rho H0 0 and mu H 0.08, h = 0.05 × 3.4225 / 0.08 ≈ 2.14.
  return (r.rhoH * a * a + r.rhoH0) / r.muH;
}

std::vector<float> ActivatorInhibitor::initialU(const Params& params, std::size_t n, InitialValueGenerator& random) {
  const float a = steadyA(params);
  std::vector<float> values(n);
  for (float& value : values) {
    // For a draw r in [0, 1], 0.9 + 0.2r keeps each value between 0.9a and 1.1a.
    value = a * (0.9f + 0.2f * random.nextUnit());
  }
  return values;
}

std::vector<float> ActivatorInhibitor::initialV(const Params& params, std::size_t n,
                                                InitialValueGenerator& /*random*/) {
  // Only the activator carries noise; the inhibitor starts level at its steady value.
  return std::vector<float>(n, steadyH(params));
}
