#include "selection/selection_drawable.h"

SelectionDrawable::SelectionDrawable(norvale::webgpu::WGPUContext* context, const VertexSet& selection, Mesh* mesh,
                                     const SelectionParams& params)
    : MeshColorDrawable(context, mesh, unselectedColor), selection(selection), params(params) {
  SelectionDrawable::refresh(context);
}

void SelectionDrawable::refresh(norvale::webgpu::WGPUContext* context) {
  const HalfEdgeMesh& elements = mesh->elements;
  for (std::size_t vertex = 0; vertex < elements.vertices().size(); ++vertex) {
    elements.setVertexAttribute(vertex, colors, selection.contains(vertex) ? selectedColor : unselectedColor);
  }
  MeshColorDrawable::refresh(context);
}
