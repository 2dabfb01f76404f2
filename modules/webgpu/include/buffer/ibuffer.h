// The extent of a GPU buffer seen as rows of elements: size in bytes, elements per row, rows, and the
// bytes per row after padding each row to an alignment (texture copies need rows padded to 256 bytes).
//
//   IBuffer extent(3, 5, 4, 256);   // 3 floats a row, 5 rows: bytesPerRow 256, size 1280
#pragma once

#include <cstdint>

namespace norvale::core::gpu {

class IBuffer {
 public:
  // width: elements per row; height: rows; elementSize: bytes per element; alignment: bytes each row is
  // padded to a multiple of, 0 for none. A width of 0 gives an empty extent whatever the alignment.
  IBuffer(std::uint32_t width, std::uint32_t height, std::uint32_t elementSize, std::uint32_t alignment = 0);

  std::uint32_t getSize() const { return size; }
  std::uint32_t getWidth() const { return width; }
  std::uint32_t getHeight() const { return height; }
  std::uint32_t getBytesPerRow() const { return bytesPerRow; }

 protected:
  std::uint32_t size;
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t bytesPerRow;
};

}  // namespace norvale::core::gpu
