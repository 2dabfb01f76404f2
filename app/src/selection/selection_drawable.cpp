/*
 * Colors each mesh vertex by whether the borrowed selection holds it, then lets the base drawable
 * take the colors.
 */
#include "selection/selection_drawable.h"

SelectionDrawable::SelectionDrawable(const VertexSet& selection, Mesh* mesh, const SelectionParams& params)
    : MeshColorDrawable(mesh, unselectedColor), selection(selection), params(params) {
  // The qualified call paints the colors with this class's refresh before first draw.
  SelectionDrawable::refresh();
}

void SelectionDrawable::refresh() {
  const HalfEdgeMesh& elements = mesh_->elements;
  for (std::size_t vertex = 0; vertex < elements.vertices().size(); ++vertex) {
    elements.setVertexAttribute(vertex, colors_, selection.contains(vertex) ? selectedColor : unselectedColor);
  }
  // The base refresh runs only after every vertex has its color.
  MeshColorDrawable::refresh();
}
