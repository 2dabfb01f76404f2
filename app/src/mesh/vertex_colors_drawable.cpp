#include "mesh/vertex_colors_drawable.h"

#include "mesh/vertex_colors.h"

VertexColorsDrawable::VertexColorsDrawable(norvale::webgpu::WGPUContext* context,
                                           const std::vector<glm::vec3>* vertexColors, Mesh* mesh)
    : MeshColorDrawable(context, mesh, glm::vec3(0.15f, 0.15f, 0.15f)), vertexColors(vertexColors) {
  VertexColorsDrawable::refresh(context);
}

void VertexColorsDrawable::refresh(norvale::webgpu::WGPUContext* context) {
  spreadVertexColors(mesh->elements, *vertexColors, colors);
  MeshColorDrawable::refresh(context);
}
