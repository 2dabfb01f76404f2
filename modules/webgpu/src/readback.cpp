/*
 * Copies GPU buffer and texture contents back into host byte vectors by blocking on WebGPU's
 * asynchronous callbacks. Each read creates a temporary MapRead and CopyDst buffer, records a copy
 * into it and submits through submitChecked. It then maps the temporary with mapForReading and
 * copies the mapped bytes out, unmaps it and destroys it. The two callbacks only forward their
 * status into a PendingResult, whose wait is driven through the instance. readBuffer and
 * readTexture return nullopt when submission, mapping or the mapped range fails, and an empty
 * vector when there is nothing to copy.
 */
#include "webgpu/readback.h"

#include <cassert>
#include <cstring>

#include "buffer/texture.h"
#include "pending_result.h"
#include "webgpu/commands.h"
#include "webgpu/wgpu_context.h"

namespace norvale::webgpu {

namespace {

using detail::PendingResult;

// Texture-to-buffer copies need rows aligned to this many bytes.
constexpr std::uint32_t kCopyRowAlignment = 256;

void onWorkDone(WGPUQueueWorkDoneStatus status, WGPUStringView, void* userdata, void*) {
  PendingResult<WGPUQueueWorkDoneStatus>::complete(userdata, status);
}

void onMapped(WGPUMapAsyncStatus status, WGPUStringView, void* userdata, void*) {
  PendingResult<WGPUMapAsyncStatus>::complete(userdata, status);
}

// The buffer is sized exactly to the read; CopyDst lets the copy land in it and MapRead lets the
// host map it.
WGPUBuffer createReadbackBuffer(const WGPUContext& context, std::uint64_t size) {
  WGPUBufferDescriptor descriptor{};
  descriptor.label = kNullStringView;
  descriptor.usage = WGPUBufferUsage_MapRead | WGPUBufferUsage_CopyDst;
  descriptor.size = size;
  return wgpuDeviceCreateBuffer(context.getDevice(), &descriptor);
}

// Destroy frees the GPU memory at once, and release drops this code's reference to the handle.
void destroyBuffer(WGPUBuffer buffer) {
  wgpuBufferDestroy(buffer);
  wgpuBufferRelease(buffer);
}

}  // namespace

// Blocks until all work submitted to the queue so far has finished, then returns the reported
// status.
std::optional<WGPUQueueWorkDoneStatus> waitForSubmittedWork(const WGPUContext& context) {
  PendingResult<WGPUQueueWorkDoneStatus> pending;
  WGPUQueueWorkDoneCallbackInfo callback{};
  callback.mode = WGPUCallbackMode_AllowProcessEvents;
  callback.callback = &onWorkDone;
  callback.userdata1 = pending.userdata();
  wgpuQueueOnSubmittedWorkDone(context.getQueue(), callback);
  return pending.wait(context.getInstance());
}

// offset and size are forwarded as given; only Success means the range is ready for
// wgpuBufferGetConstMappedRange.
std::optional<WGPUMapAsyncStatus> mapForReading(const WGPUContext& context, WGPUBuffer buffer, std::size_t offset,
                                                std::size_t size) {
  PendingResult<WGPUMapAsyncStatus> pending;
  WGPUBufferMapCallbackInfo callback{};
  callback.mode = WGPUCallbackMode_AllowProcessEvents;
  callback.callback = &onMapped;
  callback.userdata1 = pending.userdata();
  wgpuBufferMapAsync(buffer, WGPUMapMode_Read, offset, size, callback);
  return pending.wait(context.getInstance());
}

std::optional<std::vector<std::uint8_t>> readBuffer(const WGPUContext& context, WGPUBuffer source, std::uint64_t offset,
                                                    std::uint64_t size) {
  // The assert acts only in debug builds; a size of 0 returns an empty vector before any buffer is
  // created.
  assert(offset % 4 == 0 && size % 4 == 0 && "buffer copies move whole 4-byte words");
  if (size == 0) {
    return std::vector<std::uint8_t>{};
  }
  WGPUBuffer readback = createReadbackBuffer(context, size);
  WGPUCommandEncoder encoder = createCommandEncoder(context);
  wgpuCommandEncoderCopyBufferToBuffer(encoder, source, offset, readback, 0, size);
  // An invalid copy still leaves a mappable (zeroed) buffer: only the error scope tells.
  const bool copied = submitChecked(context, encoder);

  std::optional<std::vector<std::uint8_t>> bytes;
  // Mapping is skipped when the copy failed, unmapping follows only a successful map, and the
  // temporary is destroyed on every path.
  if (copied && mapForReading(context, readback, 0, size) == WGPUMapAsyncStatus_Success) {
    const auto* mapped = static_cast<const std::uint8_t*>(wgpuBufferGetConstMappedRange(readback, 0, size));
    if (mapped != nullptr) {
      bytes.emplace(mapped, mapped + size);
    }
    wgpuBufferUnmap(readback);
  }
  destroyBuffer(readback);
  return bytes;
}

std::optional<std::vector<std::uint8_t>> readTexture(const WGPUContext& context, const Texture& texture) {
  const WGPUExtent3D extent = texture.getSize();
  const std::uint32_t rowBytes = extent.width * texture.getBytesPerPixel();
  // Rows are padded up to the next multiple of 256: a 100-pixel row at 4 bytes per pixel is 400
  // bytes, and (400 + 255) / 256 * 256 gives 512.
  const std::uint32_t paddedRowBytes = (rowBytes + kCopyRowAlignment - 1) / kCopyRowAlignment * kCopyRowAlignment;
  // The product is taken in 64 bits so that a tall texture cannot wrap it; a zero width or height
  // gives 0 and an empty result.
  const std::uint64_t paddedSize = std::uint64_t{paddedRowBytes} * extent.height;
  if (paddedSize == 0) {
    return std::vector<std::uint8_t>{};
  }

  WGPUBuffer readback = createReadbackBuffer(context, paddedSize);
  const WGPUTexelCopyTextureInfo source = texture.getCopyInfo();
  // Layout fields are offset 0, bytesPerRow set to the padded stride and rowsPerImage set to the
  // height.
  const WGPUTexelCopyBufferInfo destination{WGPUTexelCopyBufferLayout{0, paddedRowBytes, extent.height}, readback};
  WGPUCommandEncoder encoder = createCommandEncoder(context);
  wgpuCommandEncoderCopyTextureToBuffer(encoder, &source, &destination, &extent);
  const bool copied = submitChecked(context, encoder);

  std::optional<std::vector<std::uint8_t>> texels;
  if (copied && mapForReading(context, readback, 0, paddedSize) == WGPUMapAsyncStatus_Success) {
    const auto* mapped = static_cast<const std::uint8_t*>(wgpuBufferGetConstMappedRange(readback, 0, paddedSize));
    if (mapped != nullptr) {
      // The result is packed tightly: each row's rowBytes are copied and the padding between rows
      // is dropped, so a 100 by 2 texture at 4 bytes per pixel yields 800 bytes from a 1024-byte
      // mapping.
      texels.emplace(std::size_t{rowBytes} * extent.height);
      for (std::uint32_t row = 0; row < extent.height; ++row) {
        std::memcpy(texels->data() + std::size_t{row} * rowBytes, mapped + std::size_t{row} * paddedRowBytes, rowBytes);
      }
    }
    wgpuBufferUnmap(readback);
  }
  destroyBuffer(readback);
  return texels;
}

}  // namespace norvale::webgpu
