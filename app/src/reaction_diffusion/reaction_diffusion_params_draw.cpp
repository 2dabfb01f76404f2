// ImGui panel of the reaction-diffusion parameters.
#include "node/seed.h"
#include "reaction_diffusion/reaction_diffusion_params.h"

bool ReactionDiffusionParams::draw() {
  // Each part is drawn into its own variable before they are combined, so || cannot skip drawing a
  // widget; true if any part changed or a new seed was drawn.
  const bool reactionsChanged = reactions.draw();
  const bool diffusionChanged = diffusion.draw();
  const bool startChanged = start.draw();
  const bool reseeded = drawNewSeedButton(start);
  return reactionsChanged || diffusionChanged || startChanged || reseeded;
}
