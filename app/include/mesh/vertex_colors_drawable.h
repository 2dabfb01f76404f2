// VertexColorsDrawable: the mesh painted with one colour per merged vertex, taken from an array
// the node's input or model owns and copied to every attribute index on each refresh.
#pragma once

#include <vector>

#include "mesh/mesh_color_drawable.h"

class VertexColorsDrawable : public MeshColorDrawable {
 public:
  // vertexColors holds one colour per merged vertex of mesh and must outlive the drawable. Starts
  // dark grey and refreshes once, so the drawable is complete when constructed.
  VertexColorsDrawable(const std::vector<glm::vec3>* vertexColors, Mesh* mesh);

  void refresh() override;

 private:
  const std::vector<glm::vec3>* vertexColors;
};
