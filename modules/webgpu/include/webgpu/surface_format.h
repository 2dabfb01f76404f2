// Which texture format the window surface is configured with, decided over the list the surface offers.
#pragma once

#include <span>

#include "webgpu/webgpu_api.h"

namespace norvale::webgpu {

// BGRA8Unorm when offered; otherwise the first offered format that is not sRGB (the program writes colours
// that are already display-encoded, so an sRGB surface would brighten them); otherwise the first offered
// format; Undefined for an empty list.
WGPUTextureFormat chooseSurfaceFormat(std::span<const WGPUTextureFormat> offered);

// True for the sRGB-encoded variants among the formats the program can meet.
bool isSrgbFormat(WGPUTextureFormat format);

}  // namespace norvale::webgpu
