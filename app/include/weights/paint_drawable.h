// PaintDrawable: the painted weights on the mesh, dark grey at 0 to red at "maximum", as a wireframe
// when "wireframe" is set.
#pragma once

#include "mesh/vertex_values_drawable.h"
#include "weights/paint.h"
#include "weights/paint_params.h"

class PaintDrawable : public VertexValuesDrawable {
 public:
  // Shows paint's weights; paint, mesh and params must outlive the drawable.
  PaintDrawable(const Paint& paint, Mesh* mesh, const PaintParams& params);

  float getMaxValue() const override { return params.maximum(); }
  bool isWireframe() const override { return params.wireframe(); }

 private:
  const PaintParams& params;
};
