/*
 * Wraps a depth texture of the target's size with a depth-stencil attachment that, on each pass,
 * clears depth to 1.0 (farthest under a Less compare) and stencil to 0, storing both.
 */
#include "object_program/depth_texture.h"

DepthTexture::DepthTexture(std::uint32_t width, std::uint32_t height, WGPUDevice device)
    : texture(width, height, device, kFormat, kBytesPerPixel,
              WGPUTextureUsage_RenderAttachment | WGPUTextureUsage_CopySrc) {
  attachment.view = texture.getView();
  attachment.depthLoadOp = WGPULoadOp_Clear;
  attachment.depthStoreOp = WGPUStoreOp_Store;
  attachment.depthClearValue = 1.0f;
  attachment.depthReadOnly = false;
  attachment.stencilLoadOp = WGPULoadOp_Clear;
  attachment.stencilStoreOp = WGPUStoreOp_Store;
  attachment.stencilClearValue = 0;
  attachment.stencilReadOnly = false;
}
