// Buffer on a real adapter: uploads land where asked and resizing keeps the leading bytes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <span>
#include <stdexcept>
#include <vector>

#include "buffer/buffer.h"
#include "support/gpu_context.h"
#include "webgpu/readback.h"

namespace norvale::webgpu {
namespace {

// Reads the whole buffer back as floats. If mapping fails it records a failure and returns an
// empty vector, so the caller's comparison fails as well. A trailing partial float would be
// dropped by the division.
std::vector<float> readFloats(const WGPUContext& context, const Buffer& buffer) {
  std::optional<std::vector<std::uint8_t>> bytes = readBuffer(context, buffer.getHandle(), 0, buffer.getSize());
  EXPECT_TRUE(bytes.has_value()) << "mapping the read-back buffer failed";
  std::vector<float> values(bytes ? bytes->size() / sizeof(float) : 0);
  if (bytes) {
    std::memcpy(values.data(), bytes->data(), values.size() * sizeof(float));
  }
  return values;
}

// A vertex-style buffer of 3 floats a row, filled with 0, 1, 2, ... so that every byte is distinct.
struct FilledBuffer {
  Buffer buffer;
  std::vector<float> values;
};

// iota starts at 1.0f, so row r holds 3r + 1, 3r + 2, 3r + 3. CopySrc lets readFloats copy out of
// the buffer.
FilledBuffer makeFilledBuffer(const WGPUContext& context, std::uint32_t rows) {
  Buffer buffer(context.getDevice(), WGPUBufferUsage_Vertex | WGPUBufferUsage_CopyDst | WGPUBufferUsage_CopySrc, 3,
                rows, sizeof(float));
  std::vector<float> values(3 * rows);
  std::iota(values.begin(), values.end(), 1.0f);
  buffer.write(context.getQueue(), values);
  return {buffer, values};
}

TEST(Buffer, WriteAtOffsetLeavesTheRestUntouched) {
  WGPUContext* context = testing::gpuContext();
  ASSERT_GPU_CONTEXT(context);
  FilledBuffer filled = makeFilledBuffer(*context, 4);
  const std::array<float, 3> patch = {-1.0f, -2.0f, -3.0f};
  // The offset is in bytes: 3 floats × 4 = 12 skips the first row, so values 4, 5 and 6 are
  // replaced.
  filled.buffer.write(context->getQueue(), std::span<const float>(patch), 3 * sizeof(float));  // second row

  std::vector<float> expected = filled.values;
  std::copy(patch.begin(), patch.end(), expected.begin() + 3);
  EXPECT_EQ(readFloats(*context, filled.buffer), expected);
  filled.buffer.destroy();
}

// Sizes come from meshes and images of files: a write that does not fit is refused and writes nothing.
TEST(Buffer, WriteOutsideTheBufferIsRefusedAndWritesNothing) {
  WGPUContext* context = testing::gpuContext();
  ASSERT_GPU_CONTEXT(context);
  FilledBuffer filled = makeFilledBuffer(*context, 2);  // 24 bytes
  const std::array<float, 4> patch = {-1.0f, -2.0f, -3.0f, -4.0f};
  // Every row must throw std::out_of_range against the 24-byte buffer. 12 + 16 = 28 and 28 + 4 =
  // 32 both run past 24. 2^64 − 4 + 8 wraps to 4, which a plain sum check would accept. 6 and 2
  // are not multiples of 4 bytes, and null data has nothing to copy.
  const struct {
    const char* name;
    const void* data;
    std::size_t size;
    std::uint64_t offset;
  } rows[] = {
      {"running past the end", patch.data(), 16, 12},
      {"starting beyond the end", patch.data(), 4, 28},
      {"offset wrapping around", patch.data(), 8, ~std::uint64_t{0} - 3},
      {"size not whole words", patch.data(), 6, 0},
      {"offset not whole words", patch.data(), 4, 2},
      {"no data", nullptr, 4, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_THROW(filled.buffer.write(context->getQueue(), row.data, row.size, row.offset), std::out_of_range);
  }
  // After all six refusals the contents are still 1 … 6, so no refused write landed even in part.
  EXPECT_EQ(readFloats(*context, filled.buffer), filled.values);
  filled.buffer.destroy();
}

TEST(Buffer, ResizeKeepsTheLeadingRows) {
  WGPUContext* context = testing::gpuContext();
  ASSERT_GPU_CONTEXT(context);
  struct Case {
    const char* name;
    std::uint32_t rows;
    std::uint32_t newRows;
  };
  // The rows cover shrinking, growing and keeping the size. kept below is 3 × min(rows, newRows)
  // floats, for example 9 for 8 → 3.
  const Case cases[] = {{"smaller", 8, 3}, {"larger", 3, 8}, {"same", 5, 5}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    FilledBuffer filled = makeFilledBuffer(*context, row.rows);
    filled.buffer.resize(*context, row.newRows);

    EXPECT_EQ(filled.buffer.getHeight(), row.newRows);
    EXPECT_EQ(filled.buffer.getSize(), row.newRows * 3 * sizeof(float));
    EXPECT_EQ(filled.buffer.getBytesPerRow(), 3 * sizeof(float));
    const std::vector<float> after = readFloats(*context, filled.buffer);
    ASSERT_EQ(after.size(), 3u * row.newRows);
    const std::size_t kept = 3u * std::min(row.rows, row.newRows);
    EXPECT_EQ(std::vector<float>(after.begin(), after.begin() + kept),
              std::vector<float>(filled.values.begin(), filled.values.begin() + kept));
    // The grown part is usable: a write there lands.
    if (row.newRows > row.rows) {
      const std::vector<float> tail = {7.5f, 8.5f, 9.5f};
      // This is the byte offset of the last row: for 3 → 8 rows it is 7 × 12 = 84, inside the
      // grown part.
      filled.buffer.write(context->getQueue(), tail, (row.newRows - 1) * 3 * sizeof(float));
      const std::vector<float> grown = readFloats(*context, filled.buffer);
      EXPECT_EQ(std::vector<float>(grown.end() - 3, grown.end()), tail);
    }
    filled.buffer.destroy();
  }
}

}  // namespace
}  // namespace norvale::webgpu
