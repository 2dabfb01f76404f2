/*
 * Shows a mesh colored by a per-vertex color vector it does not own, copying it into colors_
 * before each base-class refresh.
 */
#include "mesh/vertex_colors_drawable.h"

#include "mesh/vertex_colors.h"

VertexColorsDrawable::VertexColorsDrawable(const std::vector<glm::vec3>* vertexColors, Mesh* mesh)
    : MeshColorDrawable(mesh, glm::vec3(0.15f, 0.15f, 0.15f)), vertexColors(vertexColors) {
  VertexColorsDrawable::refresh();
}

void VertexColorsDrawable::refresh() {
  spreadVertexColors(mesh_->elements, *vertexColors, colors_);
  MeshColorDrawable::refresh();
}
