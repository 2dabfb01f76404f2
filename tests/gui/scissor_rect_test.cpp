// Clip rectangle to scissor: moved by the display position, scaled to framebuffer pixels, rounded
// outwards, clamped to the framebuffer, and nothing when no pixel is left.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "gui/scissor_rect.h"

namespace gui {
namespace {

// One table row: the arguments for scissorFromClipRect and the expected scissor, or nullopt when
// no framebuffer pixel should remain. The name goes to SCOPED_TRACE so a failure names its row.
struct ScissorCase {
  const char* name;
  ImVec4 clipRect;
  ImVec2 displayPos;
  ImVec2 framebufferScale;
  std::optional<ScissorRect> expected;
};

// Every row is clamped against this 64 x 48 framebuffer.
constexpr std::uint32_t kWidth = 64;
constexpr std::uint32_t kHeight = 48;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Worked rows: at scale 2, (16,12)-(40,40) becomes (32,24)-(80,80) and clamps to width 32 and
// height 24. At scale 1.5, 3 becomes 4.5, floored to 4, and 5 becomes 7.5, ceiled to 8, giving 4.
// A display position of (100,50) moves 108 to 8.
const ScissorCase kCases[] = {
    {"inside", {8, 4, 24, 20}, {0, 0}, {1, 1}, ScissorRect{8, 4, 16, 16}},
    {"whole framebuffer", {0, 0, 64, 48}, {0, 0}, {1, 1}, ScissorRect{0, 0, 64, 48}},
    {"partly right and below", {40, 30, 100, 90}, {0, 0}, {1, 1}, ScissorRect{40, 30, 24, 18}},
    {"partly left and above (negative corner)", {-10, -5, 10, 5}, {0, 0}, {1, 1}, ScissorRect{0, 0, 10, 5}},
    {"ImGui's unbounded clip rectangle", {-8192, -8192, 8192, 8192}, {0, 0}, {1, 1}, ScissorRect{0, 0, 64, 48}},
    {"fully right", {70, 0, 90, 10}, {0, 0}, {1, 1}, std::nullopt},
    {"fully below", {0, 50, 10, 60}, {0, 0}, {1, 1}, std::nullopt},
    {"fully negative", {-20, -20, -1, -1}, {0, 0}, {1, 1}, std::nullopt},
    {"touching the right edge", {64, 0, 80, 10}, {0, 0}, {1, 1}, std::nullopt},
    {"zero width", {10, 10, 10, 20}, {0, 0}, {1, 1}, std::nullopt},
    {"inverted", {20, 20, 10, 10}, {0, 0}, {1, 1}, std::nullopt},
    {"NaN corner", {kNaN, 0, 10, 10}, {0, 0}, {1, 1}, std::nullopt},
    {"framebuffer scale 2", {4, 2, 12, 10}, {0, 0}, {2, 2}, ScissorRect{8, 4, 16, 16}},
    {"framebuffer scale 2, clamped", {16, 12, 40, 40}, {0, 0}, {2, 2}, ScissorRect{32, 24, 32, 24}},
    {"display position subtracted", {108, 54, 124, 70}, {100, 50}, {1, 1}, ScissorRect{8, 4, 16, 16}},
    {"fractions rounded outwards", {8.5f, 4.25f, 23.5f, 19.75f}, {0, 0}, {1, 1}, ScissorRect{8, 4, 16, 16}},
    {"scale 1.5 rounded outwards", {3, 3, 5, 5}, {0, 0}, {1.5f, 1.5f}, ScissorRect{4, 4, 4, 4}},
};

TEST(ScissorFromClipRect, Table) {
  for (const ScissorCase& row : kCases) {
    SCOPED_TRACE(row.name);
    const std::optional<ScissorRect> scissor =
        scissorFromClipRect(row.clipRect, row.displayPos, row.framebufferScale, kWidth, kHeight);
    // ASSERT, because the checks below dereference `expected`. On a mismatch it returns from the
    // test, so the remaining rows go unchecked.
    ASSERT_EQ(scissor.has_value(), row.expected.has_value());
    if (scissor) {
      EXPECT_EQ(scissor->x, row.expected->x);
      EXPECT_EQ(scissor->y, row.expected->y);
      EXPECT_EQ(scissor->width, row.expected->width);
      EXPECT_EQ(scissor->height, row.expected->height);
      // Beyond the exact values, the right and bottom edges must never pass the framebuffer.
      EXPECT_LE(scissor->x + scissor->width, kWidth);
      EXPECT_LE(scissor->y + scissor->height, kHeight);
    }
  }
}

// A framebuffer of zero size leaves nothing, even for a clip rectangle well inside positive
// coordinates.
TEST(ScissorFromClipRect, EmptyFramebufferLeavesNothing) {
  EXPECT_FALSE(scissorFromClipRect({0, 0, 10, 10}, {0, 0}, {1, 1}, 0, 0).has_value());
}

}  // namespace
}  // namespace gui
