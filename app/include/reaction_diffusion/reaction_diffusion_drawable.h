// ReactionDiffusionDrawable<T>: a reaction-diffusion node's two species on the mesh, in the model's
// display colours, from the newest snapshot the node holds. Blue until there is something to show.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "mesh/mesh_color_drawable.h"
#include "mesh/vertex_colors.h"
#include "reaction_diffusion/display_colors.h"
#include "reaction_diffusion/reaction_diffusion.h"
#include "reaction_diffusion/reaction_diffusion_state.h"

template <class T>
class ReactionDiffusionDrawable : public MeshColorDrawable {
 public:
  // model and state are the node's handles; the node outlives the drawable. Ends with one refresh.
  ReactionDiffusionDrawable(const std::shared_ptr<ReactionDiffusion<T>>& model,
                            const std::shared_ptr<const ReactionDiffusionState>& state, Mesh* mesh)
      : MeshColorDrawable(mesh, kReactionBaseColor),
        model(model),
        state(state),
        vertexColors(mesh_->elements.vertices().size(), kReactionBaseColor) {
    refresh();
  }

  // Linear in the attribute count; allocates nothing.
  void refresh() override {
    if (model && state && state->u.size() == vertexColors.size()) {
      T::computeColors(model->params(), state->u, state->v, state->uRange, state->vRange, vertexColors);
      spreadVertexColors(mesh_->elements, vertexColors, colors_);
    }
    MeshColorDrawable::refresh();
  }

 private:
  const std::shared_ptr<ReactionDiffusion<T>>& model;
  const std::shared_ptr<const ReactionDiffusionState>& state;
  std::vector<glm::vec3> vertexColors;  // one per merged vertex
};
