// Blocking read-back of GPU data: copy into a map-read buffer, map it, wait by processing instance events.
// For tests and the texture export; the frame loop never blocks on the GPU.
//
//   std::optional<std::vector<std::uint8_t>> bytes = readBuffer(context, buffer.getHandle(), 0, buffer.getSize());
//   std::optional<std::vector<std::uint8_t>> texels = readTexture(context, texture);
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "webgpu/webgpu_api.h"

namespace norvale::webgpu {

class Texture;
class WGPUContext;

// Waits until all work submitted so far has completed; the status the queue reported (empty if the wait
// timed out).
std::optional<WGPUQueueWorkDoneStatus> waitForSubmittedWork(const WGPUContext& context);

// Maps size bytes of buffer (map-read usage) at offset for reading and waits; the map status (empty if the
// wait timed out). On success wgpuBufferGetConstMappedRange gives the bytes until wgpuBufferUnmap.
std::optional<WGPUMapAsyncStatus> mapForReading(const WGPUContext& context, WGPUBuffer buffer, std::size_t offset,
                                                std::size_t size);

// The size bytes of source (copy-source usage) at offset, read through a temporary map-read buffer; empty
// when the copy was invalid (the error is printed) or mapping failed. offset and size must be multiples of 4.
std::optional<std::vector<std::uint8_t>> readBuffer(const WGPUContext& context, WGPUBuffer source, std::uint64_t offset,
                                                    std::uint64_t size);

// The texels of texture (copy-source usage), row 0 first, rows tightly packed (width × bytes per pixel);
// empty when the copy was invalid (the error is printed) or mapping failed. Rows are padded to 256 bytes
// on the GPU and unpadded here.
std::optional<std::vector<std::uint8_t>> readTexture(const WGPUContext& context, const Texture& texture);

}  // namespace norvale::webgpu
