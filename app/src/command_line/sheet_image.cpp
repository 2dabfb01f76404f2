/*
 * Draws into RgbImage, a packed 8-bit RGB buffer, and reads and writes it as PNG. at and set
 * compute (y·width + x)·3 and expect x and y to be inside, so fillRect, drawScaled and drawText
 * clip before calling them. Text is blended from Dear ImGui's default font, which is rasterised
 * once into an alpha atlas.
 */
#include "sheet_image.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include <imgui.h>
#include <lodepng.h>

#include "file/replace_file.h"

RgbImage::RgbImage(int width, int height, Rgb fill)
    : width(width), height(height), pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
  for (std::size_t i = 0; i < pixels.size(); i += 3) {
    pixels[i] = fill.r;
    pixels[i + 1] = fill.g;
    pixels[i + 2] = fill.b;
  }
}

Rgb RgbImage::at(int x, int y) const {
  // In a picture 10 wide, pixel (2, 1) starts at byte (1·10 + 2)·3 = 36.
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
  return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

void RgbImage::set(int x, int y, Rgb color) {
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
  pixels[i] = color.r;
  pixels[i + 1] = color.g;
  pixels[i + 2] = color.b;
}

void fillRect(RgbImage& image, int x, int y, int width, int height, Rgb color) {
  // Clamps the rectangle to the image first: x = -5 with width 10 draws columns 0 to 4.
  for (int row = std::max(y, 0); row < std::min(y + height, image.height); ++row) {
    for (int column = std::max(x, 0); column < std::min(x + width, image.width); ++column) {
      image.set(column, row, color);
    }
  }
}

void drawScaled(RgbImage& image, const RgbImage& picture, int x, int y, int width, int height) {
  if (picture.width <= 0 || picture.height <= 0) {
    return;
  }
  // The source span of target pixel t along an axis of n target and m source pixels: [t·m/n, (t+1)·m/n),
  // at least one pixel wide.
  auto span = [](int t, int n, int m) {
    // Uses long long so t·m cannot overflow. Widening to one pixel gives upscaling the nearest
    // source pixel: with 4 target over 2 source, t=1 maps to [0,1).
    const int begin = static_cast<int>(static_cast<long long>(t) * m / n);
    const int end = static_cast<int>(static_cast<long long>(t + 1) * m / n);
    return std::pair{begin, std::max(end, begin + 1)};
  };
  for (int row = 0; row < height; ++row) {
    // Clipped rows and columns are skipped, but spans still come from each pixel's place in the
    // full rectangle, so clipping never shifts the picture.
    if (y + row < 0 || y + row >= image.height) {
      continue;
    }
    const auto [top, bottom] = span(row, height, picture.height);
    for (int column = 0; column < width; ++column) {
      if (x + column < 0 || x + column >= image.width) {
        continue;
      }
      const auto [left, right] = span(column, width, picture.width);
      glm::uvec3 sum(0);
      for (int sy = top; sy < bottom; ++sy) {
        for (int sx = left; sx < right; ++sx) {
          sum += glm::uvec3(picture.at(sx, sy));
        }
      }
      const unsigned count = static_cast<unsigned>((bottom - top) * (right - left));
      // Adding count/2 rounds the mean to the nearest value: a sum of 5 over 2 pixels gives 3.
      image.set(x + column, y + row, Rgb((sum + count / 2) / count));
    }
  }
}

namespace {

constexpr unsigned kLargestPng = 16384;

// The window's own font, rasterised once into an alpha map.
struct LabelFont {
  ImFontAtlas atlas;
  ImFont* font = nullptr;
  unsigned char* alpha = nullptr;
  int width = 0;
  int height = 0;

  LabelFont() {
    font = atlas.AddFontDefault();
    atlas.GetTexDataAsAlpha8(&alpha, &width, &height);
  }
};

const LabelFont& labelFont() {
  // A function-local static is built on first use; the atlas keeps the alpha bytes alive for the
  // rest of the program.
  static const LabelFont font;
  return font;
}

}  // namespace

int textLineHeight() {
  return static_cast<int>(labelFont().font->FontSize) + 2;
}

void drawText(RgbImage& image, std::string_view text, int x, int y, int maxWidth, Rgb color) {
  const LabelFont& label = labelFont();
  float pen = 0.0f;
  for (char c : text) {
    // A char outside printable ASCII, including each byte of a UTF-8 sequence, is drawn as "?".
    const ImWchar code = c >= 32 && c < 127 ? static_cast<ImWchar>(c) : static_cast<ImWchar>('?');
    const ImFontGlyph* glyph = label.font->FindGlyph(code);
    if (glyph == nullptr) {
      continue;
    }
    // Cuts at whole characters: the first glyph whose advance would pass maxWidth ends the line.
    if (pen + glyph->AdvanceX > static_cast<float>(maxWidth)) {
      break;
    }
    const int u0 = static_cast<int>(glyph->U0 * static_cast<float>(label.width) + 0.5f);
    const int v0 = static_cast<int>(glyph->V0 * static_cast<float>(label.height) + 0.5f);
    const int glyphWidth = static_cast<int>(glyph->X1 - glyph->X0 + 0.5f);
    const int glyphHeight = static_cast<int>(glyph->Y1 - glyph->Y0 + 0.5f);
    const int left = x + static_cast<int>(pen + glyph->X0);
    const int top = y + static_cast<int>(glyph->Y0);
    for (int gy = 0; gy < glyphHeight; ++gy) {
      for (int gx = 0; gx < glyphWidth; ++gx) {
        const int px = left + gx;
        const int py = top + gy;
        if (px < 0 || py < 0 || px >= image.width || py >= image.height || u0 + gx >= label.width ||
            v0 + gy >= label.height) {
          continue;
        }
        const unsigned coverage = label.alpha[(v0 + gy) * label.width + u0 + gx];
        const glm::uvec3 under(image.at(px, py));
        // Blends the colour over the pixel by coverage, rounded: 255 gives the colour and 0 leaves
        // the pixel unchanged.
        image.set(px, py, Rgb((glm::uvec3(color) * coverage + under * (255u - coverage) + 127u) / 255u));
      }
    }
    pen += glyph->AdvanceX;
  }
}

std::optional<RgbImage> readPng(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  unsigned width = 0;
  unsigned height = 0;
  // A picture is read whole: refuse sizes no texture of this program has before allocating them.
  LodePNGState state;
  lodepng_state_init(&state);
  const unsigned inspected = lodepng_inspect(&width, &height, &state, data, bytes.size());
  lodepng_state_cleanup(&state);
  if (inspected != 0 || width == 0 || height == 0 || width > kLargestPng || height > kLargestPng) {
    return std::nullopt;
  }
  unsigned char* decoded = nullptr;
  // Always decodes to 8-bit RGB, whatever the file's colour type, so the bytes match RgbImage's
  // layout.
  if (lodepng_decode24(&decoded, &width, &height, data, bytes.size()) != 0) {
    free(decoded);
    return std::nullopt;
  }
  RgbImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels.assign(decoded, decoded + static_cast<std::size_t>(width) * height * 3);
  free(decoded);
  return image;
}

bool writePng(const RgbImage& image, const std::filesystem::path& path) {
  unsigned char* png = nullptr;
  std::size_t size = 0;
  const unsigned error = lodepng_encode24(&png, &size, image.pixels.data(), static_cast<unsigned>(image.width),
                                          static_cast<unsigned>(image.height));
  // A failed encode writes nothing. The buffer is freed either way, because lodepng allocates it
  // with malloc.
  const bool written =
      error == 0 && replaceFile(path.string(), std::string_view(reinterpret_cast<const char*>(png), size));
  free(png);
  return written;
}
