// ReactionDiffusionParams: the parameter base of every reaction model — a "Reactions" group for the
// reaction rates and a "Diffusion" group for the two diffusion coefficients. Copyable: a model keeps
// the copy taken when it was built.
#pragma once

#include "node/iparameters.h"
#include "node/parameter_group.h"

class ReactionDiffusionParams : public IParameters {
 public:
  // Both groups, always both; true when either reported a change.
  bool draw() override;
  std::vector<ParameterGroup*> groups() override { return {&reactions, &diffusion}; }

  ParameterGroup reactions{"Reactions"};
  ParameterGroup diffusion{"Diffusion"};

 protected:
  // Rows of the parameter tables, all "%0.5f" unless given.
  void addReaction(const char* label, float value, float min, float max, const char* format = "%0.5f");
  void addDiffusion(const char* label, float value, float min, float max);
};
