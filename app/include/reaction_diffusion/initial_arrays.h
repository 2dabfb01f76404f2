// The arrays a reaction-diffusion model starts from: the connected inputs, and the model's default
// initial arrays for those that are not connected. When both defaults are needed v is drawn before
// u, which fixes which pseudo-random numbers each receives.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

template <class T>
std::pair<std::vector<float>, std::vector<float>> initialArrays(const typename T::Params& params, std::size_t n,
                                                                const std::vector<float>* uInput,
                                                                const std::vector<float>* vInput) {
  std::vector<float> v0 = vInput ? *vInput : T::initialV(params, n);
  std::vector<float> u0 = uInput ? *uInput : T::initialU(params, n);
  return {std::move(u0), std::move(v0)};
}
