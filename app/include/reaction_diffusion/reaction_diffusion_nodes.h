// The four reaction-diffusion nodes of the add-node menu, compiled once in reaction_diffusion_nodes.cpp.
#pragma once

#include "reaction_diffusion/reaction_diffusion_node.h"
#include "reaction_diffusion/reactions/activator_inhibitor.h"
#include "reaction_diffusion/reactions/activator_inhibitor_ding.h"
#include "reaction_diffusion/reactions/constrained_ah.h"
#include "reaction_diffusion/reactions/gray_scott.h"

extern template class ReactionDiffusionNode<ActivatorInhibitor>;
extern template class ReactionDiffusionNode<ActivatorInhibitorDing>;
extern template class ReactionDiffusionNode<ConstrainedAH>;
extern template class ReactionDiffusionNode<GrayScott>;
