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
  ReactionDiffusionDrawable(norvale::webgpu::WGPUContext* context, const std::shared_ptr<ReactionDiffusion<T>>& model,
                            const std::shared_ptr<const ReactionDiffusionState>& state, Mesh* mesh)
      : MeshColorDrawable(context, mesh, kReactionBaseColor),
        model(model),
        state(state),
        vertexColors(mesh->elements.vertices().size(), kReactionBaseColor) {
    refresh(context);
  }

  // Linear in the attribute count; allocates nothing.
  void refresh(norvale::webgpu::WGPUContext* context) override {
    if (model && state && state->u.size() == vertexColors.size()) {
      T::computeColors(model->params(), state->u, state->v, state->uRange, state->vRange, vertexColors);
      spreadVertexColors(mesh->elements, vertexColors, colors);
    }
    MeshColorDrawable::refresh(context);
  }

 private:
  const std::shared_ptr<ReactionDiffusion<T>>& model;
  const std::shared_ptr<const ReactionDiffusionState>& state;
  std::vector<glm::vec3> vertexColors;  // one per merged vertex
};
