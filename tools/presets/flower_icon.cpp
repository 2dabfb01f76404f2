/*
 * Renders the icon by supersampling a flower defined over the unit disc: each output pixel
 * averages a 4 x 4 grid of flowerAt samples. Colour is accumulated weighted by alpha and divided
 * back afterwards, so transparent samples do not darken the outline. Pixel rows run downwards
 * while the flower's y runs upwards, so y is flipped.
 */
#include "flower_icon.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace {

constexpr float kPi = 3.14159265358979f;

struct Sample {
  glm::vec3 color;
  float alpha;
};

// The flower at a point of the unit disc: five broad pointed lobes in violet with darker veins and a
// pale centre.
Sample flowerAt(float x, float y) {
  const float r = std::sqrt(x * x + y * y);
  // |cos(2.5 a)| repeats every 0.4 pi, giving five peaks per turn, and the 5 pi jump where atan2
  // wraps leaves it unchanged; with the shift, a lobe axis points straight down.
  const float angle = std::atan2(y, x) + kPi / 2.0f;
  const float lobe = std::abs(std::cos(2.5f * angle));  // 1 on a lobe's axis, 0 between lobes
  // The radius reaches 0.95 on a lobe axis and 0.55 midway between lobes.
  const float rim = 0.55f + 0.40f * std::pow(lobe, 0.6f);
  if (r > rim) {
    return {glm::vec3(0.0f), 0.0f};
  }
  if (r < 0.16f) {
    return {glm::vec3(0.96f, 0.93f, 0.62f), 1.0f};
  }
  // The power of 40 keeps the vein to a thin line near each lobe axis, fading to nothing at the
  // rim.
  const float vein = std::pow(lobe, 40.0f) * (1.0f - r / rim);
  const glm::vec3 violet = glm::mix(glm::vec3(0.62f, 0.55f, 0.95f), glm::vec3(0.40f, 0.30f, 0.85f), r / rim);
  return {glm::mix(violet, glm::vec3(0.22f, 0.12f, 0.55f), std::min(1.0f, 2.0f * vein)), 1.0f};
}

}  // namespace

std::vector<std::uint8_t> drawFlowerIcon(unsigned size) {
  constexpr int kSub = 4;  // 4 x 4 samples per pixel smooth the outline
  std::vector<std::uint8_t> pixels(4u * size * size);
  for (unsigned py = 0; py < size; ++py) {
    for (unsigned px = 0; px < size; ++px) {
      glm::vec3 color(0.0f);
      float alpha = 0.0f;
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
          const float x = ((static_cast<float>(px) + (sx + 0.5f) / kSub) / static_cast<float>(size)) * 2.0f - 1.0f;
          const float y = 1.0f - ((static_cast<float>(py) + (sy + 0.5f) / kSub) / static_cast<float>(size)) * 2.0f;
          const Sample s = flowerAt(x, y);
          color += s.color * s.alpha;
          alpha += s.alpha;
        }
      }
      const std::size_t at = 4u * (py * size + px);
      // The colour is divided back to straight colour; a pixel with no covered sample stays black.
      const glm::vec3 straight = alpha > 0.0f ? color / alpha : glm::vec3(0.0f);
      for (int c = 0; c < 3; ++c) {
        pixels[at + c] = static_cast<std::uint8_t>(std::lround(255.0f * std::clamp(straight[c], 0.0f, 1.0f)));
      }
      // Alpha is the covered fraction: 8 of 16 samples give lround(127.5) = 128.
      pixels[at + 3] = static_cast<std::uint8_t>(std::lround(255.0f * alpha / (kSub * kSub)));
    }
  }
  return pixels;
}
