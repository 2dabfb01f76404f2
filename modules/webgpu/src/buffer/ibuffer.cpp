/*
 * Computes a buffer's row stride and total size: each row holds width × elementSize bytes, rounded
 * up to a multiple of alignment (0 means no rounding), and size is that stride times height.
 * Example: 3 elements of 4 bytes with alignment 256 give a 256-byte row.
 */
#include "buffer/ibuffer.h"

#include <cassert>

namespace norvale::core::gpu {

IBuffer::IBuffer(std::uint32_t width, std::uint32_t height, std::uint32_t elementSize, std::uint32_t alignment)
    : width(width), height(height) {
  std::uint64_t rowBytes = std::uint64_t{width} * elementSize;
  if (alignment != 0 && width != 0) {
    rowBytes += (alignment - rowBytes % alignment) % alignment;
  }
  const std::uint64_t totalBytes = rowBytes * height;
  assert(totalBytes <= UINT32_MAX && "buffer extent fits in 32 bits");
  bytesPerRow = static_cast<std::uint32_t>(rowBytes);
  size = static_cast<std::uint32_t>(totalBytes);
}

}  // namespace norvale::core::gpu
