// DiffusionState: what a diffusion node shows and publishes of its model, copied at a step boundary.
#pragma once

#include <vector>

struct DiffusionState {
  std::vector<float> concentrations;
  float maxConcentration = 0.0f;
  int iteration = 0;  // iterations taken when it was copied
};
