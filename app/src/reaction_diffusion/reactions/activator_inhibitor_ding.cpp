/*
 * Registers the seven reaction and two diffusion constants of this reaction under labels that
 * Rates reads back by name, and builds the starting fields: random activator values scaled by A0
 * and a level inhibitor at I0.
 */
#include "reaction_diffusion/reactions/activator_inhibitor_ding.h"

#include "reaction_diffusion/initial_values.h"

ActivatorInhibitorDing::Params::Params(float gA, float A0, float gI, float I0, float k, float uA, float uI, float Da,
                                       float Di) {
  addReaction("gA", gA, 0.04f, 0.16f);
  addReaction("A0", A0, 0.005f, 0.02f);
  addReaction("gI", gI, 0.06f, 0.24f);
  addReaction("I0", I0, 0.0f, 0.0001f);
  addReaction("k", k, 0.0005f, 0.002f);
  addReaction("uA", uA, 0.015f, 0.06f);
  addReaction("uI", uI, 0.015f, 0.06f);
  addDiffusion("Da", Da, 0.005f, 0.02f);
  addDiffusion("Di", Di, 0.25f, 1.0f);
}

ActivatorInhibitorDing::Rates::Rates(const Params& params)
    : gA(params.reactions.getFloat("gA")),
      A0(params.reactions.getFloat("A0")),
      gI(params.reactions.getFloat("gI")),
      I0(params.reactions.getFloat("I0")),
      k(params.reactions.getFloat("k")),
      uA(params.reactions.getFloat("uA")),
      uI(params.reactions.getFloat("uI")) {}

std::vector<float> ActivatorInhibitorDing::initialU(const Params& params, std::size_t n,
                                                    InitialValueGenerator& random) {
  // A0 is read straight from the parameters, not through Rates, so its label must match here too.
  const float A0 = params.reactions.getFloat("A0");
  std::vector<float> a(n);
  for (float& value : a) {
    // The draw divided by the generator's maximum is a fraction of A0: a draw of half the maximum
    // gives A0 / 2.
    value = A0 * static_cast<float>(random.next()) / static_cast<float>(InitialValueGenerator::maxValue);
  }
  return a;
}

std::vector<float> ActivatorInhibitorDing::initialV(const Params& params, std::size_t n,
                                                    InitialValueGenerator& /*random*/) {
  // The inhibitor starts the same at every vertex, at the value of I0.
  return std::vector<float>(n, params.reactions.getFloat("I0"));
}
