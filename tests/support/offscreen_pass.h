// Offscreen drawing for the GPU tests: one render pass into a target cleared to zero, and texel access
// on what readTexture returns.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "buffer/texture.h"
#include "webgpu/wgpu_context.h"

namespace norvale::webgpu::testing {

// A vertex shader drawing one triangle that covers the whole target, without vertex buffers.
inline constexpr const char* kFullTargetTriangleShader = R"(
@vertex
fn main(@builtin(vertex_index) index: u32) -> @builtin(position) vec4f {
  let corners = array<vec2f, 3>(vec2f(-1.0, -1.0), vec2f(3.0, -1.0), vec2f(-1.0, 3.0));
  return vec4f(corners[index], 0.0, 1.0);
}
)";

// Clears target to `clear` and depth (if any) to 1, lets record draw, ends and submits the pass. Returns
// false, with the validation error printed, when the commands were invalid.
bool drawOffscreen(const WGPUContext& context, const Texture& target, const Texture* depth,
                   const std::function<void(WGPURenderPassEncoder)>& record,
                   WGPUColor clear = WGPUColor{0.0, 0.0, 0.0, 0.0});

using Texel = std::array<std::uint8_t, 4>;

// The 4-byte texel at (x, y) of tightly packed rows of width texels.
inline Texel texelAt(const std::vector<std::uint8_t>& texels, std::uint32_t width, std::uint32_t x, std::uint32_t y) {
  const std::size_t at = (std::size_t{y} * width + x) * 4;
  return {texels[at], texels[at + 1], texels[at + 2], texels[at + 3]};
}

}  // namespace norvale::webgpu::testing
