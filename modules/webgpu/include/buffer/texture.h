// A 2D texture with one view of it, and the layout a copy of it into a buffer uses.
//
//   Texture target(size, size, device, WGPUTextureFormat_RGBA8Uint, 4,
//                  WGPUTextureUsage_RenderAttachment | WGPUTextureUsage_CopySrc);
//   ... render into target.getView() ...
//   target.release();   // by the owner, before replacing or dropping it
//
//   font.write(queue, pixels.data(), pixels.size());   // upload, e.g. the GUI font atlas
//
// Like Buffer, a Texture holds its handles without owning them: destroying it releases nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "webgpu/webgpu_api.h"

namespace norvale::webgpu {

class Texture {
 public:
  // Creates a width × height 2D texture (one mip level, one sample, label "texture_desc") and a 2D view of
  // all of it in the same format (label "texture_view_desc"). bytesPerPixel is the size of one texel as
  // copies see it.
  Texture(std::uint32_t width, std::uint32_t height, WGPUDevice device, WGPUTextureFormat format,
          std::uint32_t bytesPerPixel, WGPUTextureUsage usage);

  // Releases the view, then the texture.
  void release();

  // Queues an upload of the whole texture from data: rows of width × bytesPerPixel bytes, tightly packed,
  // row 0 first. dataSize must be exactly that many bytes times the height; the texture needs copy-destination
  // usage.
  void write(WGPUQueue queue, const void* data, std::size_t dataSize) const;

  // Layout of the texture's texels in a buffer: offset 0, rows of width × bytesPerPixel bytes, height rows.
  // Copies into a buffer need the row size to be a multiple of 256.
  WGPUTexelCopyBufferLayout getDataLayout() const;

  // Where copies from or to the whole texture start: mip level 0, origin (0, 0, 0), all aspects.
  WGPUTexelCopyTextureInfo getCopyInfo() const;

  WGPUTexture getTexture() const { return texture; }
  WGPUTextureView getView() const { return view; }
  const WGPUExtent3D& getSize() const { return size; }
  WGPUTextureFormat getFormat() const { return format; }
  std::uint32_t getBytesPerPixel() const { return bytesPerPixel; }

 private:
  std::uint32_t bytesPerPixel;
  WGPUTexture texture = nullptr;
  WGPUTextureView view = nullptr;
  WGPUExtent3D size;
  WGPUTextureFormat format;
};

}  // namespace norvale::webgpu
