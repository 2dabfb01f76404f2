#include "output/color_texture_node.h"

#include <algorithm>

#include "texture_program/seam_padding.h"

ColorTextureNode::ColorTextureNode(int& nextId, norvale::webgpu::WGPUContext* context)
    : MeshColorsOutputNode(nextId, context, "Color texture", glm::vec4(161.0f, 95.0f, 120.0f, 255.0f) / 255.0f),
      exporter(context, 512, &status) {}

bool ColorTextureNode::save() {
  if (!coloredDrawable) {
    return false;
  }
  // The node refreshes its drawable only while selected: take the colours as they are now.
  coloredDrawable->refresh(context);
  return exporter.save(path, *coloredDrawable, static_cast<std::uint32_t>(size),
                       std::clamp(padding, 0, kMaxSeamPadding));
}

std::optional<std::chrono::steady_clock::time_point> ColorTextureNode::nextChange(
    std::chrono::steady_clock::time_point now) const {
  if (isSaving()) {
    return now + kSavePoll;
  }
  return MeshColorsOutputNode::nextChange(now);
}
