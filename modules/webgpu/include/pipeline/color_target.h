// Blend and colour-target states for PipelineBuilder::setFragment.
//
//   WGPUBlendState blend = createBlendState(true);
//   WGPUColorTargetState target = createColorTargetState(context.getSwapChainFormat(), &blend);
//   builder.setFragment(source, 1, &target);   // blend and target must outlive build()
#pragma once

#include "webgpu/webgpu_api.h"

namespace norvale::webgpu {

// Colour and alpha both add; enabled: source × source-alpha + destination × (1 − source-alpha) (ordinary
// transparency); disabled: the source replaces the destination.
WGPUBlendState createBlendState(bool enabled);

// A target of the given format writing all channels; blend may be null for no blending. The state points
// at blend, which must outlive the pipeline's build.
WGPUColorTargetState createColorTargetState(WGPUTextureFormat format, const WGPUBlendState* blend);

}  // namespace norvale::webgpu
