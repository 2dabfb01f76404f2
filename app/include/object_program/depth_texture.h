// DepthTexture: the depth-stencil target of the 3D view, with the attachment that clears it at the start
// of every pass.
#pragma once

#include <cstdint>

#include "buffer/texture.h"
#include "webgpu/webgpu_api.h"

struct DepthTexture {
  static constexpr WGPUTextureFormat kFormat = WGPUTextureFormat_Depth24PlusStencil8;
  static constexpr std::uint32_t kBytesPerPixel = 4;

  // A width × height Depth24PlusStencil8 texture (render attachment, copy source) and an attachment that
  // clears depth to 1 and stencil to 0 and stores both.
  DepthTexture(std::uint32_t width, std::uint32_t height, WGPUDevice device);

  // Releases the view and the texture; the owner calls it before dropping or replacing this.
  void release() { texture.release(); }

  norvale::webgpu::Texture texture;
  WGPURenderPassDepthStencilAttachment attachment{};
};
