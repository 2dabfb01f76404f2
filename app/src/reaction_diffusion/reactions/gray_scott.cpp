/*
 * Sets up the Gray-Scott reaction: feed and kill rates and two diffusion constants registered
 * under labels that Rates reads back, with U filled at one and V scattered as isolated spots.
 */
#include "reaction_diffusion/reactions/gray_scott.h"

#include "reaction_diffusion/initial_values.h"

GrayScott::Params::Params(float feed, float kill, float Da, float Db) {
  addReaction("feed", feed, 0.00001f, 0.1f);
  addReaction("kill", kill, 0.00001f, 0.1f);
  addDiffusion("Da", Da, 0.1f, 0.4f);
  addDiffusion("Db", Db, 0.05f, 0.2f);
}

GrayScott::Rates::Rates(const Params& params)
    : feed(params.reactions.getFloat("feed")), kill(params.reactions.getFloat("kill")) {}

std::vector<float> GrayScott::initialU(const Params& /*params*/, std::size_t n, InitialValueGenerator& /*random*/) {
  // U starts at one at every vertex, whatever the parameters.
  return std::vector<float>(n, 1.0f);
}

std::vector<float> GrayScott::initialV(const Params& /*params*/, std::size_t n, InitialValueGenerator& random) {
  std::vector<float> v(n);
  for (float& value : v) {
    // V is one only where the draw exceeds 0.9, and zero elsewhere.
    value = random.nextUnit() > 0.9f ? 1.0f : 0.0f;
  }
  return v;
}
