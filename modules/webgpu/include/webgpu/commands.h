// Command recording shorthands.
//
//   WGPUCommandEncoder encoder = createCommandEncoder(context);
//   ... passes, copies ...
//   submit(context, encoder);          // finishes, submits and releases
//   if (!submitChecked(context, encoder)) { ... }   // the same, reporting invalid commands
#pragma once

#include "webgpu/webgpu_api.h"

namespace norvale::webgpu {

class WGPUContext;

// A command encoder on the context's device, without label.
WGPUCommandEncoder createCommandEncoder(const WGPUContext& context);

// Finishes the encoder, submits its commands on the context's queue, and releases the encoder and the
// command buffer.
void submit(const WGPUContext& context, WGPUCommandEncoder encoder);

// As submit, and tells whether the commands were valid: recording and submission run inside a validation
// error scope, whose error (printed as an uncaptured error would be) makes the result false. Waits for the
// implementation's answer, so it suits one-off work such as read-back, not the frame loop.
bool submitChecked(const WGPUContext& context, WGPUCommandEncoder encoder);

}  // namespace norvale::webgpu
