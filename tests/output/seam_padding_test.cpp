/*
 * Checks padSeams on a square RGBA image: empty pixels within the padding distance of a coloured
 * pixel take that colour, growing a square band that stops at the image border, while coloured
 * pixels keep theirs. Canvas holds the row-major byte buffer, four bytes per pixel.
 */
#include "output/seam_padding.h"

#include <array>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Pixel = std::array<std::uint8_t, 4>;

struct Canvas {
  // All bytes start at zero, so every pixel begins as kEmpty.
  explicit Canvas(std::uint32_t size) : size(size), rgba(4ull * size * size, 0) {}
  void set(std::uint32_t x, std::uint32_t y, Pixel p) { std::copy(p.begin(), p.end(), &rgba[4 * (y * size + x)]); }
  Pixel at(std::uint32_t x, std::uint32_t y) const {
    const std::uint8_t* p = &rgba[4 * (y * size + x)];
    return {p[0], p[1], p[2], p[3]};
  }
  std::uint32_t size;
  std::vector<std::uint8_t> rgba;
};

constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kEmpty{0, 0, 0, 0};

TEST(SeamPadding, GrowsASquareBandAndStopsAtThePaddingAndTheImageEdge) {
  Canvas canvas(8);
  canvas.set(0, 0, kRed);  // in the corner: growth must stay inside the image
  padSeams(canvas.rgba, canvas.size, 2);
  for (std::uint32_t y = 0; y < 8; ++y) {
    for (std::uint32_t x = 0; x < 8; ++x) {
      // Padding 2 from the corner pixel fills exactly the 3 by 3 block with x and y in 0..2, and
      // nothing beyond it.
      EXPECT_EQ(canvas.at(x, y), (x <= 2 && y <= 2) ? kRed : kEmpty) << x << ", " << y;
    }
  }
}

TEST(SeamPadding, EachIslandGrowsWithItsOwnColourAndCoveredPixelsStay) {
  Canvas canvas(9);
  canvas.set(1, 4, kRed);
  canvas.set(7, 4, kBlue);
  const Canvas before = canvas;
  padSeams(canvas.rgba, canvas.size, 1);
  EXPECT_EQ(canvas.at(0, 4), kRed);
  // (2, 5) is one diagonal step from (1, 4), so diagonal neighbours fall within padding 1.
  EXPECT_EQ(canvas.at(2, 5), kRed);
  EXPECT_EQ(canvas.at(8, 3), kBlue);
  EXPECT_EQ(canvas.at(6, 4), kBlue);
  EXPECT_EQ(canvas.at(4, 4), kEmpty) << "three pixels from both islands";
  Canvas unpadded = before;
  padSeams(unpadded.rgba, unpadded.size, 0);
  EXPECT_EQ(unpadded.rgba, before.rgba) << "padding 0 changes nothing";
}

}  // namespace
