// Colours of the node editor: RGBA floats in 0..1, built from the byte values the palette is
// written in.
#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

// An RGBA colour from four bytes (alpha opaque by default).
constexpr glm::vec4 colorFromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
  return glm::vec4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}
