#include "support/screen_text.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace testsupport {
namespace {

// A word as ink and paper pixels: its glyphs' tight box plus a margin of paper left and right,
// so that a word is not found inside a longer one.
struct WordMask {
  int width = 0;
  int height = 0;
  std::vector<bool> ink;
  int inkCount = 0;
  // The first ink pixel and the paper right of it, for a quick test of contrast.
  struct {
    int x = 0, y = 0;
  } firstInk, firstPaper;
};

constexpr int kMargin = 2;

// The default font as the GUI builds it: ProggyClean at 13 pixels, no oversampling, glyphs
// snapped to whole pixels, so each word comes out the same wherever it is drawn.
struct DefaultFont {
  DefaultFont() {
    font = atlas.AddFontDefault();
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
  }
  ImFontAtlas atlas;
  ImFont* font = nullptr;
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
};

int whole(float value) {
  return static_cast<int>(std::lround(value));
}

WordMask drawWord(std::string_view word) {
  static const DefaultFont defaultFont;
  const ImFont& font = *defaultFont.font;
  const int lineHeight = static_cast<int>(std::ceil(font.FontSize));
  int lineWidth = 0;
  for (char c : word) {
    lineWidth += whole(font.FindGlyph(static_cast<ImWchar>(c))->AdvanceX);
  }
  std::vector<unsigned char> alpha(static_cast<std::size_t>(lineWidth) * lineHeight, 0);
  int pen = 0;
  for (char c : word) {
    const ImFontGlyph& glyph = *font.FindGlyph(static_cast<ImWchar>(c));
    const int x0 = whole(glyph.X0), y0 = whole(glyph.Y0);
    const int u0 = whole(glyph.U0 * defaultFont.width);
    const int v0 = whole(glyph.V0 * defaultFont.height);
    const int w = whole(glyph.X1 - glyph.X0), h = whole(glyph.Y1 - glyph.Y0);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int px = pen + x0 + x, py = y0 + y;
        if (px >= 0 && px < lineWidth && py >= 0 && py < lineHeight) {
          alpha[py * lineWidth + px] = defaultFont.pixels[(v0 + y) * defaultFont.width + u0 + x];
        }
      }
    }
    pen += whole(glyph.AdvanceX);
  }

  int left = lineWidth, right = -1, top = lineHeight, bottom = -1;
  for (int y = 0; y < lineHeight; ++y) {
    for (int x = 0; x < lineWidth; ++x) {
      if (alpha[y * lineWidth + x] >= 128) {
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
  }
  WordMask mask;
  if (right < 0) {
    return mask;
  }
  mask.width = right - left + 1 + 2 * kMargin;
  mask.height = bottom - top + 1;
  mask.ink.assign(static_cast<std::size_t>(mask.width) * mask.height, false);
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < right - left + 1; ++x) {
      const bool on = alpha[(top + y) * lineWidth + left + x] >= 128;
      mask.ink[y * mask.width + kMargin + x] = on;
      mask.inkCount += on;
    }
  }
  const auto first = std::find(mask.ink.begin(), mask.ink.end(), true) - mask.ink.begin();
  mask.firstInk = {static_cast<int>(first % mask.width), static_cast<int>(first / mask.width)};
  mask.firstPaper = mask.firstInk;
  while (mask.ink[mask.firstPaper.y * mask.width + mask.firstPaper.x]) {
    ++mask.firstPaper.x;  // ends at the latest in the right margin
  }
  return mask;
}

int luma(const std::uint8_t* p) {
  return (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000;
}

// Text is light on dark (windows, menus) or dark on light (node titles): the word's pixels and
// the pixels around them must fall on the two sides of one brightness, either way round. A few
// stray pixels are forgiven (an edge or a link crossing the box), never a wrong letter.
bool matchesAt(const Image& image, const WordMask& mask, int left, int top) {
  constexpr int kMinContrast = 60;
  const int ink = luma(image.pixel(left + mask.firstInk.x, top + mask.firstInk.y));
  const int paper = luma(image.pixel(left + mask.firstPaper.x, top + mask.firstPaper.y));
  if (std::abs(ink - paper) < kMinContrast) {
    return false;
  }
  const int threshold = (ink + paper) / 2;
  const bool lightInk = ink > paper;
  int misses = 0;
  const int allowed = mask.inkCount / 20;
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      const bool inked = (luma(image.pixel(left + x, top + y)) > threshold) == lightInk;
      if (inked != mask.ink[y * mask.width + x] && ++misses > allowed) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

std::vector<ScreenRect> findWord(const Image& image, std::string_view word, ScreenRect area) {
  const WordMask mask = drawWord(word);
  std::vector<ScreenRect> found;
  area.x0 = std::max(area.x0, 0);
  area.y0 = std::max(area.y0, 0);
  area.x1 = std::min(area.x1, static_cast<int>(image.width));
  area.y1 = std::min(area.y1, static_cast<int>(image.height));
  if (mask.inkCount == 0) {
    return found;
  }
  for (int top = area.y0; top + mask.height <= area.y1; ++top) {
    for (int left = area.x0; left + mask.width <= area.x1; ++left) {
      if (matchesAt(image, mask, left, top)) {
        found.push_back({left + kMargin, top, left + mask.width - kMargin, top + mask.height});
      }
    }
  }
  return found;
}

std::optional<ScreenRect> findFirstWord(const Image& image, std::string_view word, ScreenRect area) {
  std::vector<ScreenRect> found = findWord(image, word, area);
  if (found.empty()) {
    return std::nullopt;
  }
  return found.front();
}

}  // namespace testsupport
