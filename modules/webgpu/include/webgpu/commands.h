// Command recording shorthands.
//
//   WGPUCommandEncoder encoder = createCommandEncoder(context);
//   ... passes, copies ...
//   submit(context, encoder);   // finishes, submits and releases
#pragma once

#include "webgpu/webgpu_api.h"

namespace norvale::webgpu {

class WGPUContext;

// A command encoder on the context's device, without label.
WGPUCommandEncoder createCommandEncoder(const WGPUContext& context);

// Finishes the encoder, submits its commands on the context's queue, and releases the encoder and the
// command buffer.
void submit(const WGPUContext& context, WGPUCommandEncoder encoder);

}  // namespace norvale::webgpu
