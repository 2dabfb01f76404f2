/*
 * Converts a GUI clip rectangle in display coordinates into a scissor rectangle in framebuffer
 * pixels, or into nothing when it covers no pixel.
 */
#include "gui/scissor_rect.h"

#include <cmath>

namespace gui {
namespace {

float clampCoordinate(float value, float low, float high) {
  return value < low ? low : (value > high ? high : value);
}

}  // namespace

std::optional<ScissorRect> scissorFromClipRect(const ImVec4& clipRect, const ImVec2& displayPos,
                                               const ImVec2& framebufferScale, std::uint32_t framebufferWidth,
                                               std::uint32_t framebufferHeight) {
  // NaN would pass through clampCoordinate unchanged, because every comparison with it is false,
  // so it is rejected first.
  if (std::isnan(clipRect.x) || std::isnan(clipRect.y) || std::isnan(clipRect.z) || std::isnan(clipRect.w)) {
    return std::nullopt;
  }
  const float width = static_cast<float>(framebufferWidth);
  const float height = static_cast<float>(framebufferHeight);
  // Minimums are floored and maximums ceiled so that partly covered pixels stay in: x from 10.3 to
  // 20.2 at scale 2 becomes 20 to 41.
  const float minX = std::floor(clampCoordinate((clipRect.x - displayPos.x) * framebufferScale.x, 0.0f, width));
  const float minY = std::floor(clampCoordinate((clipRect.y - displayPos.y) * framebufferScale.y, 0.0f, height));
  const float maxX = std::ceil(clampCoordinate((clipRect.z - displayPos.x) * framebufferScale.x, 0.0f, width));
  const float maxY = std::ceil(clampCoordinate((clipRect.w - displayPos.y) * framebufferScale.y, 0.0f, height));
  // Clamping collapses a rectangle that lies off the framebuffer to zero width or height.
  if (maxX <= minX || maxY <= minY) {
    return std::nullopt;
  }
  return ScissorRect{static_cast<std::uint32_t>(minX), static_cast<std::uint32_t>(minY),
                     static_cast<std::uint32_t>(maxX - minX), static_cast<std::uint32_t>(maxY - minY)};
}

}  // namespace gui
