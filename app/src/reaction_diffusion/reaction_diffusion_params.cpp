#include "reaction_diffusion/reaction_diffusion_params.h"

#include "node/seed.h"

ReactionDiffusionParams::ReactionDiffusionParams() {
  addSeed(start);
}

std::uint32_t ReactionDiffusionParams::seed() const {
  return seedOf(start);
}

// Defaults are stored as given, even outside the bounds: the widget limits only what the user enters.
void ReactionDiffusionParams::addReaction(const char* label, float value, float min, float max, const char* format) {
  reactions.add(label, FloatParameter(value, min, max, format));
}

void ReactionDiffusionParams::addDiffusion(const char* label, float value, float min, float max) {
  diffusion.add(label, FloatParameter(value, min, max, "%0.5f"));
}
