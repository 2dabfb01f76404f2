// The orthographic projection the GUI is drawn with: display coordinates (origin top left, y down) to
// WebGPU clip space (y up, depth 0 to 1).
//
//   const std::array<float, 16> projection = orthographicProjection(drawData.DisplayPos, drawData.DisplaySize);
#pragma once

#include <imgui.h>

#include <array>

namespace gui {

// Column-major 4 × 4 matrix (as WGSL's mat4x4f reads it) mapping displayPos to (-1, 1) and
// displayPos + displaySize to (1, -1), every point to depth 0.5. displaySize must be non-zero.
std::array<float, 16> orthographicProjection(const ImVec2& displayPos, const ImVec2& displaySize);

}  // namespace gui
