/*
 * Colour variant of the ramp node: it outputs vertex colours, new stops start dark grey, and
 * results are shown with a ColorRampDrawable.
 */
#include "transform/color_ramp_node.h"

ColorRampNode::ColorRampNode(int& nextId)
    : RampNode(nextId, "Color ramp", NodeCategory::Colours, {"vertex colors", PinType::VertexColors}, "color",
               glm::vec3(0.15f, 0.15f, 0.15f)) {}

std::unique_ptr<IDrawable> ColorRampNode::makeDrawable(const std::vector<glm::vec3>* output, Mesh* mesh) {
  return std::make_unique<ColorRampDrawable>(output, mesh);
}
