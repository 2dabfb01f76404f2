/*
 * Wraps a WebGPU buffer laid out by IBuffer's padded rows. The constructor creates it unmapped,
 * write uploads through the queue after bounds checks, and resize moves the contents into a new
 * buffer with a GPU copy. destroy frees the GPU memory and then drops the handle; release only
 * drops the handle.
 */
#include "buffer/buffer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "webgpu/commands.h"
#include "webgpu/wgpu_context.h"

namespace norvale::webgpu {

namespace {

WGPUBuffer createBuffer(WGPUDevice device, WGPUBufferUsage usage, std::uint64_t size) {
  WGPUBufferDescriptor descriptor{};
  descriptor.label = kNullStringView;
  descriptor.usage = usage;
  descriptor.size = size;
  descriptor.mappedAtCreation = 0;
  return wgpuDeviceCreateBuffer(device, &descriptor);
}

}  // namespace

Buffer::Buffer(WGPUDevice device, WGPUBufferUsage usage, std::uint32_t width, std::uint32_t height,
               std::uint32_t elementSize, std::uint32_t alignment)
    : IBuffer(width, height, elementSize, alignment), handle(createBuffer(device, usage, size)), usage(usage) {}

void Buffer::write(WGPUQueue queue, const void* data, std::size_t dataSize, std::uint64_t offset) const {
  // Sizes here follow meshes and images from files, so a bad one is refused, not left to the library.
  if (data == nullptr || dataSize % 4 != 0 || offset % 4 != 0 || offset > size || dataSize > size - offset) {
    throw std::out_of_range("Buffer::write: " + std::to_string(dataSize) + " bytes at offset " +
                            std::to_string(offset) + " do not fit the buffer's " + std::to_string(size) +
                            " bytes in whole 4-byte words");
  }
  wgpuQueueWriteBuffer(queue, handle, offset, data, dataSize);
}

void Buffer::resize(const WGPUContext& context, std::uint32_t newHeight) {
  // The old buffer must allow CopySrc because its contents are copied out of it below.
  assert((usage & WGPUBufferUsage_CopySrc) == WGPUBufferUsage_CopySrc &&
         "(usage & WGPUBufferUsage_CopySrc) == WGPUBufferUsage_CopySrc");
  const std::uint64_t newSize = std::uint64_t{newHeight} * bytesPerRow;
  assert(newSize <= UINT32_MAX && "buffer extent fits in 32 bits");
  // The replacement gains CopyDst so the copy can write into it, and it keeps that flag for later
  // resizes.
  const WGPUBufferUsage newUsage = usage | WGPUBufferUsage_CopyDst;
  WGPUBuffer replacement = createBuffer(context.getDevice(), newUsage, newSize);

  // Shrinking keeps the first newSize bytes, and growing does not copy past the old size. Example:
  // 10 rows of 256 bytes resized to 4 rows copies 1024 bytes.
  const std::uint64_t copySize = std::min<std::uint64_t>(size, newSize);
  assert(copySize % 4 == 0 && "buffer copies move whole 4-byte words");
  WGPUCommandEncoder encoder = createCommandEncoder(context);
  // With zero bytes to copy, the copy is skipped but the empty encoder is still submitted, which
  // also releases it.
  if (copySize > 0) {
    wgpuCommandEncoderCopyBufferToBuffer(encoder, handle, 0, replacement, 0, copySize);
  }
  submit(context, encoder);

  // Destroying after the submission is safe: the implementation keeps the memory until the copy ran.
  wgpuBufferDestroy(handle);
  wgpuBufferRelease(handle);
  handle = replacement;
  usage = newUsage;
  height = newHeight;
  // width and bytesPerRow keep their values, because only the number of rows changes.
  size = static_cast<std::uint32_t>(newSize);
}

void Buffer::destroy() {
  if (handle != nullptr) {
    wgpuBufferDestroy(handle);
  }
  // release then clears the handle, so a second destroy or release does nothing.
  release();
}

void Buffer::release() {
  if (handle != nullptr) {
    wgpuBufferRelease(handle);
    handle = nullptr;
  }
}

}  // namespace norvale::webgpu
