/*
 * Builds the column-major orthographic matrix that takes GUI vertices from display coordinates to
 * clip space.
 */
#include "gui/ortho_projection.h"

#include <cassert>

namespace gui {

std::array<float, 16> orthographicProjection(const ImVec2& displayPos, const ImVec2& displaySize) {
  assert(displaySize.x != 0.0f && displaySize.y != 0.0f && "the display has a size");
  // For position (0,0) and size 800x600, x = 800 maps to 2/800·800 − 1 = 1 and y = 600 maps to −1,
  // so y is flipped; depth is fixed at 0.5.
  const float left = displayPos.x;
  const float right = displayPos.x + displaySize.x;
  const float top = displayPos.y;
  const float bottom = displayPos.y + displaySize.y;
  // clang-format off
  return {
      2.0f / (right - left),           0.0f,                            0.0f, 0.0f,
      0.0f,                            2.0f / (top - bottom),           0.0f, 0.0f,
      0.0f,                            0.0f,                            0.5f, 0.0f,
      (right + left) / (left - right), (top + bottom) / (bottom - top), 0.5f, 1.0f,
  };
  // clang-format on
}

}  // namespace gui
