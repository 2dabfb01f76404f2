/*
 * Owns a 2D texture with one mip level and a view covering all of it, and fills it from memory
 * through the queue. The constructor creates both objects from width, height, format and usage.
 * write copies one tightly packed image, using getCopyInfo for the destination and getDataLayout
 * for the layout of the source rows. release frees the view before the texture and may be called
 * again.
 */
#include "buffer/texture.h"

#include <cassert>

#include "webgpu/string_view.h"

namespace norvale::webgpu {

Texture::Texture(std::uint32_t width, std::uint32_t height, WGPUDevice device, WGPUTextureFormat format,
                 std::uint32_t bytesPerPixel, WGPUTextureUsage usage)
    : bytesPerPixel(bytesPerPixel), size{width, height, 1}, format(format) {
  WGPUTextureDescriptor textureDescriptor{};
  textureDescriptor.label = toWGPUStringView("texture_desc");
  textureDescriptor.usage = usage;
  textureDescriptor.dimension = WGPUTextureDimension_2D;
  textureDescriptor.size = size;
  textureDescriptor.format = format;
  textureDescriptor.mipLevelCount = 1;
  textureDescriptor.sampleCount = 1;
  texture = wgpuDeviceCreateTexture(device, &textureDescriptor);

  WGPUTextureViewDescriptor viewDescriptor{};
  viewDescriptor.label = toWGPUStringView("texture_view_desc");
  viewDescriptor.format = format;
  viewDescriptor.dimension = WGPUTextureViewDimension_2D;
  viewDescriptor.baseMipLevel = 0;
  viewDescriptor.mipLevelCount = 1;
  viewDescriptor.baseArrayLayer = 0;
  viewDescriptor.arrayLayerCount = 1;
  viewDescriptor.aspect = WGPUTextureAspect_All;
  view = wgpuTextureCreateView(texture, &viewDescriptor);
}

void Texture::release() {
  if (view != nullptr) {
    wgpuTextureViewRelease(view);
    view = nullptr;
  }
  if (texture != nullptr) {
    wgpuTextureRelease(texture);
    texture = nullptr;
  }
}

void Texture::write(WGPUQueue queue, const void* data, std::size_t dataSize) const {
  assert(data != nullptr && "data != nullptr");
  // bytesPerPixel must agree with format, and the data must be exactly one packed image with no
  // row padding.
  assert(dataSize == std::size_t{size.width} * bytesPerPixel * size.height && "the data covers the texture");
  const WGPUTexelCopyTextureInfo destination = getCopyInfo();
  const WGPUTexelCopyBufferLayout layout = getDataLayout();
  wgpuQueueWriteTexture(queue, &destination, data, dataSize, &layout, &size);
}

WGPUTexelCopyBufferLayout Texture::getDataLayout() const {
  // Rows are packed with no padding: width 100 at 4 bytes per pixel gives 400 bytes per row. Queue
  // writes to a texture accept this; WebGPU's 256-byte row alignment applies to buffer-to-texture
  // copies.
  return WGPUTexelCopyBufferLayout{0, size.width * bytesPerPixel, size.height};
}

WGPUTexelCopyTextureInfo Texture::getCopyInfo() const {
  // Mip level 0 starting at the origin, so a write given the full size covers the whole texture.
  return WGPUTexelCopyTextureInfo{texture, 0, WGPUOrigin3D{0, 0, 0}, WGPUTextureAspect_All};
}

}  // namespace norvale::webgpu
