/*
 * Records one render pass into an offscreen target and submits it. The colour attachment is
 * cleared to `clear` and stored, an optional depth texture is cleared to 1 and stored, and the
 * caller's `record` draws between the pass's begin and end.
 */
#include "support/offscreen_pass.h"

#include "webgpu/commands.h"

namespace norvale::webgpu::testing {

bool drawOffscreen(const WGPUContext& context, const Texture& target, const Texture* depth,
                   const std::function<void(WGPURenderPassEncoder)>& record, WGPUColor clear) {
  WGPURenderPassColorAttachment colorAttachment{};
  colorAttachment.view = target.getView();
  colorAttachment.depthSlice = WGPU_DEPTH_SLICE_UNDEFINED;
  colorAttachment.loadOp = WGPULoadOp_Clear;
  colorAttachment.storeOp = WGPUStoreOp_Store;
  colorAttachment.clearValue = clear;
  // The depth attachment is filled in only when a depth texture is given, and the descriptor
  // points at it only then, so a null `depth` gives a colour-only pass.
  WGPURenderPassDepthStencilAttachment depthAttachment{};
  if (depth != nullptr) {
    depthAttachment.view = depth->getView();
    depthAttachment.depthLoadOp = WGPULoadOp_Clear;
    depthAttachment.depthStoreOp = WGPUStoreOp_Store;
    depthAttachment.depthClearValue = 1.0f;
    depthAttachment.stencilLoadOp = WGPULoadOp_Clear;
    depthAttachment.stencilStoreOp = WGPUStoreOp_Store;
  }
  WGPURenderPassDescriptor pass{};
  pass.label = kNullStringView;
  pass.colorAttachmentCount = 1;
  pass.colorAttachments = &colorAttachment;
  pass.depthStencilAttachment = depth != nullptr ? &depthAttachment : nullptr;

  WGPUCommandEncoder encoder = createCommandEncoder(context);
  WGPURenderPassEncoder renderPass = wgpuCommandEncoderBeginRenderPass(encoder, &pass);
  record(renderPass);
  // The pass is ended and released before submitChecked finishes the encoder, whose result is what
  // this returns.
  wgpuRenderPassEncoderEnd(renderPass);
  wgpuRenderPassEncoderRelease(renderPass);
  return submitChecked(context, encoder);
}

}  // namespace norvale::webgpu::testing
