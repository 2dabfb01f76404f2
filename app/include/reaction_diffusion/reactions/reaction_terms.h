// ReactionTerms<T>: what every reaction model offers on whole arrays, built from its per-vertex
// rates T::rateU and T::rateV. A model derives from ReactionTerms<itself> and provides:
//
//   Params                      parameter set (ReactionDiffusionParams), defaults from its constructor
//   Rates                       the reaction entries of a Params, read once per step
//   rateU(rates, u, v)          reaction rate of the first species at one vertex (rateV: second)
//   initialU(params, n, random) default initial arrays drawn from `random` (initialV likewise)
//   diffusionU(params)          diffusion coefficients (diffusionV likewise)
//   title                       the model's name in menus and titles
//
// and may replace computeColors.
#pragma once

#include <cassert>
#include <span>

#include <glm/vec3.hpp>

#include "reaction_diffusion/display_colors.h"

template <class T>
struct ReactionTerms {
  // out[i] = T::rateU(rates, u[i], v[i]) for every vertex.
  template <class Params>
  static void reactionU(const Params& params, std::span<const float> u, std::span<const float> v,
                        std::span<float> out) {
    assert((u.size() == v.size()) && (u.size() == out.size()) && "(u.size() == v.size()) && (u.size() == out.size())");
    const typename T::Rates rates(params);
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] = T::rateU(rates, u[i], v[i]);
    }
  }
  template <class Params>
  static void reactionV(const Params& params, std::span<const float> u, std::span<const float> v,
                        std::span<float> out) {
    assert((u.size() == v.size()) && (v.size() == out.size()) && "(u.size() == v.size()) && (v.size() == out.size())");
    const typename T::Rates rates(params);
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] = T::rateV(rates, u[i], v[i]);
    }
  }
  // Both species on the scale of their shared range (sharedRangeColors).
  template <class Params>
  static void computeColors(const Params& /*params*/, std::span<const float> u, std::span<const float> v,
                            ValueRange uRange, ValueRange vRange, std::span<glm::vec3> colors) {
    sharedRangeColors(u, v, uRange, vRange, colors);
  }
};
