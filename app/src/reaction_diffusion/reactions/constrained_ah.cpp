/*
 * Sets up the constrained activator-inhibitor reaction. The constructor registers twelve reaction
 * constants and two diffusion constants; Rates reads ten of them back by label, leaving "u max"
 * and "v max", which only scale the random starting fields. The colors use fixed divisors and
 * ignore the value ranges passed in.
 */
#include "reaction_diffusion/reactions/constrained_ah.h"

#include <cassert>

#include "reaction_diffusion/initial_values.h"

ConstrainedAH::Params::Params(float au, float bu, float cu, float du, float fMax, float av, float bv, float cv,
                              float dv, float gMax, float uMax, float vMax, float Du, float Dv) {
  addReaction("au", au, 0.00001f, 0.1f);
  // bu runs from -0.1 to just above zero, where the other rates run positive.
  addReaction("bu", bu, -0.1f, 0.00001f);
  addReaction("cu", cu, 0.00001f, 0.1f);
  addReaction("du", du, 0.00001f, 0.1f);
  addReaction("f max", fMax, 0.00001f, 1.0f);
  addReaction("av", av, 0.00001f, 0.1f);
  addReaction("bv", bv, 0.00001f, 0.1f);
  // cv is likewise bounded on the negative side.
  addReaction("cv", cv, -0.1f, 0.00001f);
  addReaction("dv", dv, 0.00001f, 0.1f);
  addReaction("g max", gMax, 0.00001f, 1.0f);
  // u max and v max set the scale of the starting values, not a rate.
  addReaction("u max", uMax, 0.1f, 10.0f);
  addReaction("v max", vMax, 0.1f, 10.0f);
  addDiffusion("Du", Du, 0.00001f, 0.1f);
  addDiffusion("Dv", Dv, 0.00001f, 0.1f);
}

ConstrainedAH::Rates::Rates(const Params& params)
    : au(params.reactions.getFloat("au")),
      bu(params.reactions.getFloat("bu")),
      cu(params.reactions.getFloat("cu")),
      du(params.reactions.getFloat("du")),
      fMax(params.reactions.getFloat("f max")),
      av(params.reactions.getFloat("av")),
      bv(params.reactions.getFloat("bv")),
      cv(params.reactions.getFloat("cv")),
      dv(params.reactions.getFloat("dv")),
      gMax(params.reactions.getFloat("g max")) {}

namespace {
// (low + span x r) % of `maximum` per vertex, r a fresh draw in [0, 1].
std::vector<float> percentOfMaximum(float low, float span, float maximum, std::size_t n,
                                    InitialValueGenerator& random) {
  std::vector<float> values(n);
  for (float& value : values) {
    // Example: low 20, span 60, maximum 5 and r 0.5 give (20 + 30) × 5 / 100 = 2.5.
    value = (low + span * random.nextUnit()) * maximum / 100.0f;
  }
  return values;
}
}  // namespace

std::vector<float> ConstrainedAH::initialU(const Params& params, std::size_t n, InitialValueGenerator& random) {
  // For draws in [0, 1], u starts between 20% and 80% of u max.
  return percentOfMaximum(20.0f, 60.0f, params.reactions.getFloat("u max"), n, random);
}

std::vector<float> ConstrainedAH::initialV(const Params& params, std::size_t n, InitialValueGenerator& random) {
  // v starts between 10% and 90% of v max, a wider spread than u.
  return percentOfMaximum(10.0f, 80.0f, params.reactions.getFloat("v max"), n, random);
}

void ConstrainedAH::computeColors(const Params& /*params*/, std::span<const float> u, std::span<const float> v,
                                  ValueRange /*uRange*/, ValueRange /*vRange*/, std::span<glm::vec3> colors) {
  assert((u.size() == v.size()) && (v.size() == colors.size()) &&
         "(u.size() == v.size()) && (v.size() == colors.size())");
  for (std::size_t i = 0; i < colors.size(); ++i) {
    // u drives red and green equally and v drives blue, so u 7.5 and v 0 show as yellow; larger
    // values give components above one.
    colors[i] = glm::vec3(u[i] / 7.5f, u[i] / 7.5f, v[i] / 10.0f);
  }
}
