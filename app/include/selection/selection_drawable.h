// SelectionDrawable: the mesh with its selected vertices in red and the others in dark grey, as
// triangles or, when the "wireframe" parameter is set, as edges.
#pragma once

#include "mesh/mesh_color_drawable.h"
#include "selection/selection_params.h"
#include "selection/vertex_set.h"

class SelectionDrawable : public MeshColorDrawable {
 public:
  static constexpr glm::vec3 unselectedColor{0.15f, 0.15f, 0.15f};
  static constexpr glm::vec3 selectedColor{1.0f, 0.0f, 0.0f};

  // Borrows the selection and the parameters from the node, which outlive the drawable. Refreshes
  // once, so the drawable is complete when constructed.
  SelectionDrawable(const VertexSet& selection, Mesh* mesh, const SelectionParams& params);

  bool isWireframe() const override { return params.wireframe(); }
  // Recolours every vertex from the current selection.
  void refresh() override;

 private:
  const VertexSet& selection;
  const SelectionParams& params;
};
