/*
 * Colors a mesh by a per-vertex float vector it does not own, blended from lowColor to highColor.
 * Each refresh picks the scale maximum, either getMaxValue or the data's largest value, then
 * recolors and hands over to the base refresh.
 */
#include "mesh/vertex_values_drawable.h"

#include "mesh/vertex_colors.h"

VertexValuesDrawable::VertexValuesDrawable(const std::vector<float>* values, Mesh* mesh, bool useFixedMaximum,
                                           glm::vec3 lowColor, glm::vec3 highColor)
    : MeshColorDrawable(mesh, lowColor),
      values(values),
      useFixedMaximum(useFixedMaximum),
      lowColor(lowColor),
      highColor(highColor) {
  VertexValuesDrawable::refresh();
}

void VertexValuesDrawable::refresh() {
  // With no values pointer colors_ keeps its previous contents and only the base refresh runs.
  if (values != nullptr) {
    const float maximum = useFixedMaximum ? getMaxValue() : largestValue(*values);
    colorByValue(mesh_->elements, *values, maximum, lowColor, highColor, colors_);
  }
  MeshColorDrawable::refresh();
}
