// ValueRampNode ("Value ramp"): per-vertex values remapped through a ramp of value stops.
#pragma once

#include "mesh/vertex_values_drawable.h"
#include "transform/ramp_node.h"

// The ramp's values on the mesh, dark grey (0) to red (the largest value).
class ValueRampDrawable : public VertexValuesDrawable {
 public:
  ValueRampDrawable(const std::vector<float>* values, Mesh* mesh);
};

class ValueRampNode : public RampNode<FloatValue> {
 public:
  // Two stops of value 0 at 0 and 0.5, labelled "value 0" and "value 1".
  explicit ValueRampNode(int& nextId);

 protected:
  std::unique_ptr<IDrawable> makeDrawable(const std::vector<float>* output, Mesh* mesh) override;
};
