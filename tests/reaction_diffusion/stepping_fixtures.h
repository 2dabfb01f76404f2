// Fixed starts and parameters for every model, and hashes of the bits of their results after a number
// of steps, so that a change to a kernel can be checked to leave its results exactly as they were.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "diffusion/diffusion.h"
#include "reaction_diffusion/reaction_diffusion.h"
#include "reaction_diffusion/reactions/activator_inhibitor.h"
#include "reaction_diffusion/reactions/activator_inhibitor_ding.h"
#include "reaction_diffusion/reactions/constrained_ah.h"
#include "reaction_diffusion/reactions/gray_scott.h"

namespace stepping {

inline std::uint64_t hashBits(const std::vector<float>& values, std::uint64_t hash = 1469598103934665603ull) {
  for (float value : values) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int byte = 0; byte < 4; ++byte) {
      hash = (hash ^ ((bits >> (8 * byte)) & 0xffu)) * 1099511628211ull;
    }
  }
  return hash;
}

// n values in [low, low + span) from a fixed sequence.
inline std::vector<float> field(std::size_t n, std::uint32_t seed, float low, float span) {
  std::vector<float> values(n);
  for (float& value : values) {
    seed = seed * 1664525u + 1013904223u;
    value = low + span * static_cast<float>(seed >> 8) / 16777216.0f;
  }
  return values;
}

template <class T>
std::uint64_t reactionDiffusionHash(const HalfEdgeMesh& mesh, const typename T::Params& params, float uLow, float uSpan,
                                    float vLow, float vSpan, int iterations) {
  const std::size_t n = mesh.vertices().size();
  ReactionDiffusion<T> model(mesh, params, field(n, 11, uLow, uSpan), field(n, 23, vLow, vSpan));
  for (int i = 0; i < iterations; ++i) {
    model.iterate();
  }
  return hashBits(model.v(), hashBits(model.u()));
}

inline std::uint64_t diffusionHash(const HalfEdgeMesh& mesh, float D, int steps) {
  DiffusionParams params(D);
  Diffusion model(mesh, field(mesh.vertices().size(), 5, 0.0f, 1.0f), &params);
  for (int i = 0; i < steps; ++i) {
    model.step();
  }
  return hashBits(model.concentrations());
}

// Every case on one mesh, in a fixed order.
inline std::vector<std::uint64_t> allHashes(const HalfEdgeMesh& mesh) {
  constexpr int steps = 200;
  return {
      diffusionHash(mesh, 0.001f, steps),
      diffusionHash(mesh, 0.05f, steps),
      reactionDiffusionHash<ActivatorInhibitor>(
          mesh, ActivatorInhibitor::Params(0.05f, 0.0125f, 0.05f, 0.0f, 1e-8f, 0.05f, 0.08f, 0.000025f, 0.001f), 1.5f,
          0.7f, 2.0f, 0.3f, steps),
      reactionDiffusionHash<ActivatorInhibitorDing>(mesh, ActivatorInhibitorDing::Params(), 0.0f, 0.02f, 0.0f, 0.01f,
                                                    steps),
      reactionDiffusionHash<ConstrainedAH>(mesh, ConstrainedAH::Params(), 1.5f, 4.5f, 1.0f, 8.0f, steps),
      reactionDiffusionHash<GrayScott>(mesh, GrayScott::Params(), 0.5f, 0.5f, 0.0f, 0.5f, steps),
  };
}

}  // namespace stepping
