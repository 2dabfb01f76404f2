// The row-pitch arithmetic of IBuffer: padded rows for texture copies, and the empty extent.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "buffer/ibuffer.h"

namespace norvale::core::gpu {
namespace {

// The inputs are width, height, elementSize and alignment, followed by the expected bytes per row
// and total size.
struct ExtentCase {
  const char* name;
  std::uint32_t width, height, elementSize, alignment;
  std::uint32_t bytesPerRow, size;
};

// gtest prints a parameter through PrintTo, so a failure shows the case name instead of raw bytes.
void PrintTo(const ExtentCase& row, std::ostream* out) {
  *out << row.name;
}

class IBufferExtent : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(IBufferExtent, RowPitchAndSize) {
  const ExtentCase& row = GetParam();
  const IBuffer extent(row.width, row.height, row.elementSize, row.alignment);
  EXPECT_EQ(extent.getBytesPerRow(), row.bytesPerRow);
  EXPECT_EQ(extent.getSize(), row.size);
  EXPECT_EQ(extent.getWidth(), row.width);
  EXPECT_EQ(extent.getHeight(), row.height);
}

// Alignment 0 leaves rows at width × elementSize (3 × 4 = 12, size 60); 256 rounds them up (12 →
// 256, 65 × 4 = 260 → 512). A zero width gives 0 even when aligned, while a zero height keeps the
// 256 pitch but has size 0. The lambda names each instantiation after its case.
INSTANTIATE_TEST_SUITE_P(Cases, IBufferExtent,
                         ::testing::Values(ExtentCase{"unaligned", 3, 5, 4, 0, 12, 60},
                                           ExtentCase{"aligned_to_256", 3, 5, 4, 256, 256, 1280},
                                           ExtentCase{"already_a_multiple", 64, 2, 4, 256, 256, 512},
                                           ExtentCase{"one_past_a_multiple", 65, 2, 4, 256, 512, 1024},
                                           ExtentCase{"width_zero_unaligned", 0, 5, 4, 0, 0, 0},
                                           ExtentCase{"width_zero_aligned", 0, 5, 4, 256, 0, 0},
                                           ExtentCase{"height_zero_aligned", 3, 0, 4, 256, 256, 0},
                                           ExtentCase{"export_readback_4096", 4, 4096 * 4096, 1, 0, 4,
                                                      4 * 4096 * 4096}),
                         [](const ::testing::TestParamInfo<ExtentCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace norvale::core::gpu
