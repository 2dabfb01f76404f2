#include "webgpu/commands.h"

#include "webgpu/wgpu_context.h"

namespace norvale::webgpu {

WGPUCommandEncoder createCommandEncoder(const WGPUContext& context) {
  return wgpuDeviceCreateCommandEncoder(context.getDevice(), nullptr);
}

void submit(const WGPUContext& context, WGPUCommandEncoder encoder) {
  WGPUCommandBuffer commands = wgpuCommandEncoderFinish(encoder, nullptr);
  wgpuCommandEncoderRelease(encoder);
  wgpuQueueSubmit(context.getQueue(), 1, &commands);
  wgpuCommandBufferRelease(commands);
}

}  // namespace norvale::webgpu
