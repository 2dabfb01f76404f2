#include "transform/value_ramp_node.h"

ValueRampDrawable::ValueRampDrawable(norvale::webgpu::WGPUContext* context, const std::vector<float>* values,
                                     Mesh* mesh)
    : VertexValuesDrawable(context, values, mesh, false, glm::vec3(0.15f, 0.15f, 0.15f), glm::vec3(1.0f, 0.0f, 0.0f)) {}

ValueRampNode::ValueRampNode(int& nextId, norvale::webgpu::WGPUContext* context)
    : RampNode(nextId, context, "Value ramp", NodeCategory::Values, {"vertex values", PinType::VertexValues}, "value",
               0.0f) {}

std::unique_ptr<IDrawable> ValueRampNode::makeDrawable(const std::vector<float>* output, Mesh* mesh) {
  return std::make_unique<ValueRampDrawable>(context, output, mesh);
}
