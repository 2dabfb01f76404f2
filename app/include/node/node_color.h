// Header colours of the node categories in the node editor and the "Params" window.
#pragma once

#include <glm/vec4.hpp>

enum class NodeCategory { Mesh, Diffusion, ReactionDiffusion, Venation, Selection, Values, Colours };

glm::vec4 nodeColor(NodeCategory category);
