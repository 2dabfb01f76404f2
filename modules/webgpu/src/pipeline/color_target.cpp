/*
 * Builds the blend and colour-target records for render pipelines: enabled blending mixes source
 * over destination by source alpha for both colour and alpha, and disabled blending passes the
 * source through (One, Zero).
 */
#include "pipeline/color_target.h"

namespace norvale::webgpu {

WGPUBlendState createBlendState(bool enabled) {
  const WGPUBlendFactor source = enabled ? WGPUBlendFactor_SrcAlpha : WGPUBlendFactor_One;
  const WGPUBlendFactor destination = enabled ? WGPUBlendFactor_OneMinusSrcAlpha : WGPUBlendFactor_Zero;
  const WGPUBlendComponent component{WGPUBlendOperation_Add, source, destination};
  return WGPUBlendState{component, component};
}

// blend is stored as a pointer, so the blend state must outlive pipeline creation.
WGPUColorTargetState createColorTargetState(WGPUTextureFormat format, const WGPUBlendState* blend) {
  WGPUColorTargetState target{};
  target.format = format;
  target.blend = blend;
  target.writeMask = WGPUColorWriteMask_All;
  return target;
}

}  // namespace norvale::webgpu
