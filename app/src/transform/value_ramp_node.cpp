/*
 * Float variant of the ramp node: it outputs vertex values, new stops start at 0, and results are
 * shown shaded from dark grey for low values to red for high ones.
 */
#include "transform/value_ramp_node.h"

ValueRampDrawable::ValueRampDrawable(const std::vector<float>* values, Mesh* mesh)
    : VertexValuesDrawable(values, mesh, false, glm::vec3(0.15f, 0.15f, 0.15f), glm::vec3(1.0f, 0.0f, 0.0f)) {}

ValueRampNode::ValueRampNode(int& nextId)
    : RampNode(nextId, "Value ramp", NodeCategory::Values, {"vertex values", PinType::VertexValues}, "value", 0.0f) {}

std::unique_ptr<IDrawable> ValueRampNode::makeDrawable(const std::vector<float>* output, Mesh* mesh) {
  return std::make_unique<ValueRampDrawable>(output, mesh);
}
