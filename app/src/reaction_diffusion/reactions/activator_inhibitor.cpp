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
  addDiffusion("Da", Da, 0.0000125f, 0.00005f);
  addDiffusion("Dh", Dh, 0.0005f, 0.002f);
}

ActivatorInhibitor::Rates::Rates(const Params& params)
    : rhoA(params.reactions.getFloat("rho A")),
      rhoA0(params.reactions.getFloat("rho A0")),
      rhoH(params.reactions.getFloat("rho H")),
      rhoH0(params.reactions.getFloat("rho H0")),
      kappa(params.reactions.getFloat("kappa")),
      muA(params.reactions.getFloat("mu A")),
      muH(params.reactions.getFloat("mu H")) {}

std::vector<float> ActivatorInhibitor::initialU(const Params& params, std::size_t n) {
  const float rhoA0 = params.reactions.getFloat("rho A0");
  std::vector<float> a(n);
  InitialValueGenerator& random = initialValueGenerator();
  for (float& value : a) {
    value = rhoA0 * static_cast<float>(random.next()) / static_cast<float>(InitialValueGenerator::maxValue);
  }
  return a;
}

std::vector<float> ActivatorInhibitor::initialV(const Params& params, std::size_t n) {
  return std::vector<float>(n, params.reactions.getFloat("rho H0"));
}
