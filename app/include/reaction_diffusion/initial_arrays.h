// The arrays a reaction-diffusion model starts from: the connected inputs, and the model's default
// initial arrays for those that are not connected, drawn from a generator started from the seed of the
// parameters. When both defaults are needed v is drawn before u, which fixes which pseudo-random
// numbers each receives.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "reaction_diffusion/initial_values.h"

template <class T>
std::pair<std::vector<float>, std::vector<float>> initialArrays(const typename T::Params& params, std::size_t n,
                                                                const std::vector<float>* uInput,
                                                                const std::vector<float>* vInput) {
  InitialValueGenerator random(params.seed());
  std::vector<float> v0 = vInput ? *vInput : T::initialV(params, n, random);
  std::vector<float> u0 = uInput ? *uInput : T::initialU(params, n, random);
  return {std::move(u0), std::move(v0)};
}
