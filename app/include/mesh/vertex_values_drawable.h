// VertexValuesDrawable: per-vertex values shown on the mesh as colours from lowColor (value 0) to
// highColor (the maximum), recoloured on every refresh.
#pragma once

#include <vector>

#include "mesh/mesh_color_drawable.h"

class VertexValuesDrawable : public MeshColorDrawable {
 public:
  // values (one per merged vertex, owned by the node's model) must outlive the drawable. Refreshes
  // once, so the drawable is complete when constructed; that first refresh runs before a derived
  // class exists and so scales by this class's getMaxValue().
  VertexValuesDrawable(const std::vector<float>* values, Mesh* mesh, bool useFixedMaximum, glm::vec3 lowColor,
                       glm::vec3 highColor);

  // The value shown as highColor when useFixedMaximum is set.
  virtual float getMaxValue() const { return 1.0f; }

  // Recolours every vertex from the current values (largest value as maximum unless useFixedMaximum)
  // counts the change. Linear in the attribute count, no allocation.
  void refresh() override;

 protected:
  const std::vector<float>* values;
  bool useFixedMaximum;
  glm::vec3 lowColor;
  glm::vec3 highColor;
};
