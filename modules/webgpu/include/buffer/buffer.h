// A GPU buffer with its row-pitch aware extent.
//
//   Buffer positions(device, WGPUBufferUsage_Vertex | WGPUBufferUsage_CopyDst, 3, vertexCount, 4);
//   positions.write(queue, vertices);                 // std::vector<glm::vec3>, floats, uint32_t indices
//   positions.writeValue(queue, modelViewProjection); // one matrix or vector
//   ... positions.destroy();                          // by whoever created it, when done
//
// A Buffer holds the handle without owning it: copies share the handle without adding a reference, and
// destroying a Buffer releases nothing. The object that created the buffer calls destroy() (or release())
// when it is done with it; an optional buffer is held as std::optional<Buffer>.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "buffer/ibuffer.h"
#include "webgpu/webgpu_api.h"

namespace norvale::webgpu {

class WGPUContext;

class Buffer : public core::gpu::IBuffer {
 public:
  // Creates a buffer of width × height elements of elementSize bytes (rows padded to alignment bytes, 0 for
  // none) with the given usage, not mapped, without label.
  Buffer(WGPUDevice device, WGPUBufferUsage usage, std::uint32_t width, std::uint32_t height, std::uint32_t elementSize,
         std::uint32_t alignment = 0);
  virtual ~Buffer() = default;

  Buffer(const Buffer&) = default;
  Buffer& operator=(const Buffer&) = default;

  // Queues a write of dataSize bytes at offset. Queue writes are ordered before any later submission.
  // Throws std::out_of_range, writing nothing, unless data is non-null, dataSize and offset are multiples
  // of 4 and the write lies within the buffer.
  void write(WGPUQueue queue, const void* data, std::size_t dataSize, std::uint64_t offset = 0) const;

  // Queues a write of all of values (floats, vectors, 32-bit indices) at offset.
  template <typename T>
  void write(WGPUQueue queue, const std::vector<T>& values, std::uint64_t offset = 0) const {
    static_assert(std::is_trivially_copyable_v<T>, "uploaded values are plain data");
    if (!values.empty()) {
      write(queue, values.data(), values.size() * sizeof(T), offset);
    }
  }

  // As above for a span (part of an array, a fixed-size array).
  template <typename T>
  void write(WGPUQueue queue, std::span<const T> values, std::uint64_t offset = 0) const {
    static_assert(std::is_trivially_copyable_v<T>, "uploaded values are plain data");
    if (!values.empty()) {
      write(queue, values.data(), values.size_bytes(), offset);
    }
  }

  // Queues a write of one value (a matrix, a vector) at offset.
  template <typename T>
  void writeValue(WGPUQueue queue, const T& value, std::uint64_t offset = 0) const {
    static_assert(std::is_trivially_copyable_v<T>, "uploaded values are plain data");
    write(queue, &value, sizeof(T), offset);
  }

  // Replaces the buffer by one of newHeight rows (same width and row pitch, usage plus copy-destination)
  // holding the first min(old, new) bytes of the old one, copied on the GPU; the old buffer is destroyed.
  // The usage must include copy-source. Copies of this Buffer made before keep the destroyed handle.
  void resize(const WGPUContext& context, std::uint32_t newHeight);

  // Frees the GPU memory now and drops this holder's reference.
  void destroy();
  // Drops this holder's reference only.
  void release();

  WGPUBuffer getHandle() const { return handle; }
  WGPUBufferUsage getUsage() const { return usage; }

 private:
  WGPUBuffer handle = nullptr;
  WGPUBufferUsage usage = WGPUBufferUsage_None;
};

}  // namespace norvale::webgpu
