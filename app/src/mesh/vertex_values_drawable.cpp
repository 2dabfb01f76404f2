#include "mesh/vertex_values_drawable.h"

#include "mesh/vertex_colors.h"

VertexValuesDrawable::VertexValuesDrawable(norvale::webgpu::WGPUContext* context, const std::vector<float>* values,
                                           Mesh* mesh, bool useFixedMaximum, glm::vec3 lowColor, glm::vec3 highColor)
    : MeshColorDrawable(context, mesh, lowColor),
      values(values),
      useFixedMaximum(useFixedMaximum),
      lowColor(lowColor),
      highColor(highColor) {
  VertexValuesDrawable::refresh(context);
}

void VertexValuesDrawable::refresh(norvale::webgpu::WGPUContext* context) {
  if (values != nullptr) {
    const float maximum = useFixedMaximum ? getMaxValue() : largestValue(*values);
    colorByValue(mesh->elements, *values, maximum, lowColor, highColor, colors);
  }
  MeshColorDrawable::refresh(context);
}
