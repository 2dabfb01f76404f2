/*
 * Picks a swap-chain format from the ones a surface offers, preferring formats that are not sRGB.
 */
#include "webgpu/surface_format.h"

#include <algorithm>

namespace norvale::webgpu {

bool isSrgbFormat(WGPUTextureFormat format) {
  return format == WGPUTextureFormat_RGBA8UnormSrgb || format == WGPUTextureFormat_BGRA8UnormSrgb;
}

// BGRA8Unorm wins wherever it appears. Otherwise the first format that is neither sRGB format
// wins. If every offered format is sRGB, the first one is taken, and an empty list gives
// Undefined.
WGPUTextureFormat chooseSurfaceFormat(std::span<const WGPUTextureFormat> offered) {
  if (std::find(offered.begin(), offered.end(), WGPUTextureFormat_BGRA8Unorm) != offered.end()) {
    return WGPUTextureFormat_BGRA8Unorm;
  }
  auto linear = std::find_if(offered.begin(), offered.end(), [](WGPUTextureFormat f) { return !isSrgbFormat(f); });
  if (linear != offered.end()) {
    return *linear;
  }
  return offered.empty() ? WGPUTextureFormat_Undefined : offered.front();
}

}  // namespace norvale::webgpu
