/*
 * Instantiates the reaction-diffusion node template for these four reactions, so their code is
 * compiled here.
 */
#include "reaction_diffusion/reaction_diffusion_nodes.h"

template class ReactionDiffusionNode<ActivatorInhibitor>;
template class ReactionDiffusionNode<ActivatorInhibitorDing>;
template class ReactionDiffusionNode<ConstrainedAH>;
template class ReactionDiffusionNode<GrayScott>;
