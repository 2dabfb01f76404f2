// Where a GUI draw command may draw: its clip rectangle turned into the integer scissor rectangle of the
// framebuffer, or nothing when no pixel of the framebuffer is left.
//
//   std::optional<ScissorRect> scissor = scissorFromClipRect(cmd.ClipRect, drawData.DisplayPos,
//                                                            drawData.FramebufferScale, width, height);
//   if (!scissor) continue;   // the command would draw nothing
#pragma once

#include <imgui.h>

#include <cstdint>
#include <optional>

namespace gui {

// A rectangle of framebuffer pixels; never empty.
struct ScissorRect {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  bool operator==(const ScissorRect&) const = default;
};

// clipRect is (x1, y1, x2, y2) in display coordinates; it is moved by -displayPos, scaled by
// framebufferScale, rounded outwards (a pixel partly inside the clip rectangle is kept, so nothing the
// GUI meant to show is cut) and clamped to the framebufferWidth × framebufferHeight framebuffer. Empty
// when nothing is left: a rectangle outside the framebuffer, inverted, of zero size or with NaN corners.
std::optional<ScissorRect> scissorFromClipRect(const ImVec4& clipRect, const ImVec2& displayPos,
                                               const ImVec2& framebufferScale, std::uint32_t framebufferWidth,
                                               std::uint32_t framebufferHeight);

}  // namespace gui
