// An RGB picture in memory, what the contact sheet is drawn into: filled rectangles, other pictures
// scaled into a rectangle, and one-line labels in the font the window uses.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

using Rgb = glm::vec<3, std::uint8_t>;

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row by row from the top, 3 bytes a pixel

  RgbImage() = default;
  RgbImage(int width, int height, Rgb fill);

  Rgb at(int x, int y) const;
  void set(int x, int y, Rgb color);
};

// Clipped to the image.
void fillRect(RgbImage& image, int x, int y, int width, int height, Rgb color);

// Scales picture into the width × height rectangle at x, y: each pixel the mean of the picture's pixels
// it covers (the nearest one when the picture is smaller).
void drawScaled(RgbImage& image, const RgbImage& picture, int x, int y, int width, int height);

// Height of a line of text.
int textLineHeight();
// Draws one line of text (printable ASCII; anything else shows as "?") with its top-left corner at x, y,
// cut where it would pass maxWidth.
void drawText(RgbImage& image, std::string_view text, int x, int y, int maxWidth, Rgb color);

// The picture in a PNG file, or nothing when it cannot be read.
std::optional<RgbImage> readPng(const std::filesystem::path& path);
// Written as replaceFile writes; whether it was.
bool writePng(const RgbImage& image, const std::filesystem::path& path);
