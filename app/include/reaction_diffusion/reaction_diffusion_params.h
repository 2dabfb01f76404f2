// ReactionDiffusionParams: the parameter base of every reaction model — a "Reactions" group for the
// reaction rates, a "Diffusion" group for the two diffusion coefficients and a "Start" group with the
// seed of the default initial arrays (1 unless set). Copyable: a model keeps the copy it was given.
#pragma once

#include <cstdint>

#include "node/iparameters.h"
#include "node/parameter_group.h"

class ReactionDiffusionParams : public IParameters {
 public:
  ReactionDiffusionParams();

  std::vector<ParameterGroup*> groups() override { return {&reactions, &diffusion, &start}; }
  std::uint32_t seed() const;

  ParameterGroup reactions{"Reactions"};
  ParameterGroup diffusion{"Diffusion"};
  ParameterGroup start{"Start"};

 protected:
  // Rows of the parameter tables, all "%0.5f" unless given.
  void addReaction(const char* label, float value, float min, float max, const char* format = "%0.5f");
  void addDiffusion(const char* label, float value, float min, float max);
};
