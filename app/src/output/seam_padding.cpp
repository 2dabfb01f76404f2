/*
 * Grows the covered texels of a square RGBA image outward by up to padding rings. A texel is
 * covered when its alpha byte is non-zero. The first frontier is every covered texel with an
 * uncovered 8-neighbour. Each ring copies a frontier texel's four bytes into its uncovered
 * neighbours, which then form the next frontier.
 */
#include "output/seam_padding.h"

#include <cassert>
#include <cstring>
#include <vector>

namespace {

bool covered(std::span<const std::uint8_t> rgba, std::size_t pixel) {
  return rgba[4 * pixel + 3] != 0;
}

}  // namespace

void padSeams(std::span<std::uint8_t> rgba, std::uint32_t size, int padding) {
  assert(rgba.size() == 4ull * size * size && "rgba.size() == 4 * size * size");
  if (padding <= 0 || size == 0) {
    return;
  }
  const auto n = static_cast<std::int64_t>(size);
  // Visits the in-image 8-neighbours of a pixel: on a 4-wide image pixel 5 is (1, 1) with eight
  // neighbours, and pixel 0 has only three.
  auto forNeighbours = [&](std::size_t pixel, auto&& visit) {
    const std::int64_t x = static_cast<std::int64_t>(pixel) % n;
    const std::int64_t y = static_cast<std::int64_t>(pixel) / n;
    for (std::int64_t dy = -1; dy <= 1; ++dy) {
      for (std::int64_t dx = -1; dx <= 1; ++dx) {
        const std::int64_t nx = x + dx;
        const std::int64_t ny = y + dy;
        if ((dx != 0 || dy != 0) && nx >= 0 && ny >= 0 && nx < n && ny < n) {
          visit(static_cast<std::size_t>(ny * n + nx));
        }
      }
    }
  };
  // Ring 0: covered pixels next to the background.
  std::vector<std::size_t> frontier;
  const std::size_t count = static_cast<std::size_t>(size) * size;
  for (std::size_t pixel = 0; pixel < count; ++pixel) {
    if (!covered(rgba, pixel)) {
      continue;
    }
    bool border = false;
    forNeighbours(pixel, [&](std::size_t next) { border = border || !covered(rgba, next); });
    if (border) {
      frontier.push_back(pixel);
    }
  }
  std::vector<std::size_t> grown;
  for (int ring = 0; ring < padding && !frontier.empty(); ++ring) {
    grown.clear();
    for (std::size_t pixel : frontier) {
      forNeighbours(pixel, [&](std::size_t next) {
        if (!covered(rgba, next)) {
          // The copy includes alpha, so the pixel counts as covered at once: a later frontier
          // pixel in the same ring skips it, and it enters grown only once.
          std::memcpy(&rgba[4 * next], &rgba[4 * pixel], 4);
          grown.push_back(next);
        }
      });
    }
    frontier.swap(grown);
  }
}
