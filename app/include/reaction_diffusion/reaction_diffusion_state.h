// ReactionDiffusionState: what a reaction-diffusion node shows and publishes of its model, copied at
// a step boundary: both species and the value ranges of the last iteration.
#pragma once

#include <vector>

struct ValueRange {
  float min = 0.0f;
  float max = 0.0f;
};

struct ReactionDiffusionState {
  std::vector<float> u;
  std::vector<float> v;
  ValueRange uRange;
  ValueRange vRange;
  int iteration = 0;  // iterations taken when it was copied
};
