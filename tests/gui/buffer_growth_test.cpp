// The growth rule of the GUI's vertex and index buffers: keep what fits (never shrink), otherwise grow
// with half again of headroom, always to a size queue writes accept (a multiple of 4 bytes).
#include <gtest/gtest.h>

#include "gui/buffer_growth.h"

namespace gui {
namespace {

struct GrowthCase {
  const char* name;
  std::uint64_t current;
  std::uint64_t needed;
  std::uint64_t expected;
};

const GrowthCase kCases[] = {
    {"fits exactly", 1000, 1000, 1000},
    {"much smaller frame does not shrink", 100000, 40, 100000},
    {"nothing needed", 400, 0, 400},
    {"first use from nothing", 0, 400, 600},
    {"grows with half again", 1000, 1002, 1504},
    {"odd need rounded up to 4", 0, 6, 12},
    {"headroom rounded up to 4", 100, 101, 152},
    {"large frame", 100000, 1720320, 2580480},
};

TEST(GrownBufferSize, Table) {
  for (const GrowthCase& row : kCases) {
    SCOPED_TRACE(row.name);
    const std::uint64_t size = grownBufferSize(row.current, row.needed);
    EXPECT_EQ(size, row.expected);
    EXPECT_GE(size, row.needed);
    EXPECT_EQ(size % 4, 0u);
  }
}

TEST(GrownBufferSize, RepeatedSmallGrowthReallocatesRarely) {
  // A GUI that needs 4 more bytes every frame for 1000 frames.
  std::uint64_t size = 4000;
  int reallocations = 0;
  for (std::uint64_t needed = 4004; needed < 8004; needed += 4) {
    const std::uint64_t grown = grownBufferSize(size, needed);
    reallocations += grown != size ? 1 : 0;
    size = grown;
  }
  EXPECT_LE(reallocations, 2);
}

TEST(RoundUpToFour, Table) {
  const std::uint64_t cases[][2] = {{0, 0}, {1, 4}, {2, 4}, {4, 4}, {5, 8}, {6, 8}, {1023, 1024}};
  for (const auto& row : cases) {
    EXPECT_EQ(roundUpToFour(row[0]), row[1]) << "for " << row[0];
  }
}

}  // namespace
}  // namespace gui
