// DiffusionParams: the diffusion coefficient D of one spreading field, group "Spread".
#pragma once

#include "node/iparameters.h"
#include "node/parameter_group.h"

class DiffusionParams : public IParameters {
 public:
  explicit DiffusionParams(float D);

  // Read on every step, so an edit applies from the next step, also during a run.
  float scalarD() const { return group.getFloat("scalarD"); }
  std::vector<ParameterGroup*> groups() override { return {&group}; }

  ParameterGroup group{"Spread"};
};
