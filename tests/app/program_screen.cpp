/*
 * Helpers for whole-program tests that drive the program in an X session with xdotool and judge it
 * from screenshots. They cover pixel tests and counts over screen rectangles, waits until an area
 * stops changing, pointer drags made in timed steps, and readers for saved PLY headers and PNG
 * textures. Every rectangle is clipped to the screenshot before pixels are read. Pixel tests take
 * the first three bytes as red, green and blue.
 */
#include "app/program_screen.h"

#include <gtest/gtest.h>
#include <lodepng.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace programtest {

using namespace std::chrono_literals;
using testsupport::runCommand;
using testsupport::waitMaximised;

std::unique_ptr<testsupport::ProgramRun> startProgram(bool withIcon, const std::string& project) {
  // ORVESSA_PROGRAM and ORVESSA_SOURCE_DIR come from the build definitions.
  return testsupport::startProgram(ORVESSA_PROGRAM, std::filesystem::path(ORVESSA_SOURCE_DIR) / "data", withIcon,
                                   project);
}

// Each of the three channels must be within 2 of 222, which is 0.87 × 255 rounded.
bool isBackground(const std::uint8_t* p) {
  // The 3D view clears to 0.87 grey.
  return std::abs(p[0] - 222) <= 2 && std::abs(p[1] - 222) <= 2 && std::abs(p[2] - 222) <= 2;
}

// All three channels must be below 90; this never overlaps isBackground.
bool isDark(const std::uint8_t* p) {
  return p[0] < 90 && p[1] < 90 && p[2] < 90;
}

namespace {

// `r` within the screenshot: window geometry reported by the window manager may reach past the screen's
// bottom, and reading beyond the picture would read beyond its pixels.
Rect clipped(Rect r, const Image& image) {
  // A rectangle wholly outside the image gives x0 ≥ x1 or y0 ≥ y1, so loops over it do nothing.
  return {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, static_cast<int>(image.width)),
          std::min(r.y1, static_cast<int>(image.height))};
}

}  // namespace

// For example, a 40×20 rectangle gives 10 × 5 = 50 samples. Each sample adds to background or dark
// when it matches one of them.
RegionStats sample(const Image& image, Rect r) {
  r = clipped(r, image);
  RegionStats s;
  for (int y = r.y0; y < r.y1; y += 4) {
    for (int x = r.x0; x < r.x1; x += 4) {
      const std::uint8_t* p = image.pixel(x, y);
      ++s.samples;
      s.background += isBackground(p);
      s.dark += isDark(p);
    }
  }
  return s;
}

int differingPixels(const Image& a, const Image& b, Rect r) {
  // The rectangle is clipped to both images, so shots of different sizes are compared over their
  // common part. Only the three colour bytes of each pixel are compared.
  r = clipped(clipped(r, a), b);
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = r.x0; x < r.x1; ++x) {
      n += std::memcmp(a.pixel(x, y), b.pixel(x, y), 3) != 0;
    }
  }
  return n;
}

// Takes screenshots 500 ms apart and returns once two in a row agree over `area`. A missing
// screenshot never counts as settled. After 20 s it records a non-fatal failure and returns.
void typeAndWaitUntilSettled(const std::string& display, const std::string& text, Rect area) {
  runCommand("xdotool type --delay 30 '" + text + "'", display);
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  std::optional<Image> last = testsupport::screenshot(display);
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(500ms);
    std::optional<Image> now = testsupport::screenshot(display);
    if (last && now && differingPixels(*last, *now, area) == 0) {
      return;
    }
    last = std::move(now);
  }
  ADD_FAILURE() << "the field was still changing 20 s after typing";
}

void orbitAcrossTheView(const std::string& display, const testsupport::WindowGeometry& g) {
  // One xdotool call for the whole drag: starting a process per step would stretch it over a second.
  const int cx = g.x + int(0.4 * g.width), cy = g.y + int(0.3 * g.height);
  std::string drag = "xdotool mousemove " + std::to_string(cx) + " " + std::to_string(cy) + " mousedown 2";
  for (int step = 1; step <= 10; ++step) {
    drag += " sleep 0.05 mousemove " + std::to_string(cx + 15 * step) + " " + std::to_string(cy + 5 * step);
  }
  runCommand(drag + " sleep 0.05 mouseup 2", display);
}

bool petalShown(const Image& image, Rect view) {
  RegionStats v = sample(image, view);
  // More than 20 non-background samples are needed, so a single stray sample does not count.
  return v.samples - v.background > 20;
}

std::optional<Regions> maximisedRegions(const std::string& display, const std::string& window) {
  const std::optional<testsupport::WindowGeometry> g = waitMaximised(display, window);
  if (!g) {
    return std::nullopt;
  }
  const int W = g->width, H = g->height;
  // For a 1000×800 window at (0, 0): view {4, 4, 796, 400}, nodes {0, 440, 1000, 800}, params
  // {800, 0, 1000, 440}. Params ends where nodes begins.
  return Regions{{g->x + 4, g->y + 4, g->x + int(0.8 * W) - 4, g->y + int(0.5 * H)},
                 {g->x, g->y + int(0.6 * H) - 40, g->x + W, g->y + H},
                 {g->x + int(0.8 * W), g->y, g->x + W, g->y + int(0.6 * H) - 40}};
}

std::pair<Image, Image> twoShots(const std::string& display, std::chrono::milliseconds apart) {
  auto first = testsupport::screenshot(display);
  std::this_thread::sleep_for(apart);
  auto second = testsupport::screenshot(display);
  if (!first || !second) {
    ADD_FAILURE() << "no screenshot";
    // After a failed shot, two default images come back along with the recorded failure.
    return {};
  }
  return {std::move(*first), std::move(*second)};
}

void dragBetween(const std::string& display, int x0, int y0, int x1, int y1) {
  runCommand("xdotool mousemove " + std::to_string(x0) + " " + std::to_string(y0), display);
  std::this_thread::sleep_for(300ms);
  runCommand("xdotool mousedown 1", display);
  // Each step reaches the next eighth of the way, with integer division, and step 8 lands exactly
  // on (x1, y1). For example, 0 to 100 gives 12, 25, 37, 50, …, 100.
  for (int step = 1; step <= 8; ++step) {
    runCommand("xdotool mousemove " + std::to_string(x0 + (x1 - x0) * step / 8) + " " +
                   std::to_string(y0 + (y1 - y0) * step / 8),
               display);
    std::this_thread::sleep_for(60ms);
  }
  std::this_thread::sleep_for(300ms);
  runCommand("xdotool mouseup 1", display);
  std::this_thread::sleep_for(500ms);
}

long headerCount(const std::string& text, const std::string& keyword) {
  std::istringstream lines(text);
  std::string line;
  // Only header lines are read. The first line that starts with the keyword and a space supplies
  // the number; std::stol throws when no number follows.
  while (std::getline(lines, line) && line != "end_header") {
    if (line.rfind(keyword + " ", 0) == 0) {
      return std::stol(line.substr(keyword.size() + 1));
    }
  }
  return -1;
}

// Returns the whole file as bytes; a file that cannot be opened gives an empty string.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Tests every second pixel in both directions, so the result is about a quarter of the matching
// pixels.
int countPixels(const Image& image, Rect r, bool (*isColour)(const std::uint8_t*)) {
  r = clipped(r, image);
  int n = 0;
  for (int y = r.y0; y < r.y1; y += 2) {
    for (int x = r.x0; x < r.x1; x += 2) {
      n += isColour(image.pixel(x, y));
    }
  }
  return n;
}

int redPixels(const Image& image, Rect r) {
  // Red above 120, with green and blue both below 70.
  return countPixels(image, r, [](const std::uint8_t* p) { return p[0] > 120 && p[1] < 70 && p[2] < 70; });
}

// Starts from an empty box with x1 = -1 and widens it around each non-background sample on the
// 2-pixel grid, so the edges are exact to within one pixel. If nothing was found, x1 is still -1.
std::optional<Rect> petalBounds(const Image& image, Rect r) {
  r = clipped(r, image);
  Rect b{INT32_MAX, INT32_MAX, -1, -1};
  for (int y = r.y0; y < r.y1; y += 2) {
    for (int x = r.x0; x < r.x1; x += 2) {
      if (!isBackground(image.pixel(x, y))) {
        b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
      }
    }
  }
  return b.x1 > 0 ? std::optional<Rect>(b) : std::nullopt;
}

std::optional<Rect> lowestWord(const Image& image, const char* word, Rect r) {
  std::vector<Rect> found = testsupport::findWord(image, word, r);
  if (found.empty()) {
    return std::nullopt;
  }
  // The largest y0 wins; on equal tops, max_element keeps the first one found.
  return *std::max_element(found.begin(), found.end(), [](const Rect& a, const Rect& b) { return a.y0 < b.y0; });
}

void dragAcross(const std::string& display, int button, Rect r) {
  const int y = r.centerY();
  const std::string b = std::to_string(button);
  // Starts a quarter of the way across at the vertical centre, then makes eight steps of a
  // sixteenth of the width, ending three quarters across. For example, r from 0 to 160 starts at
  // 40 and moves to 50, 60, …, 120.
  runCommand("xdotool mousemove " + std::to_string(r.x0 + (r.x1 - r.x0) / 4) + " " + std::to_string(y), display);
  std::this_thread::sleep_for(300ms);
  runCommand("xdotool mousedown " + b, display);
  for (int step = 1; step <= 8; ++step) {
    const int x = r.x0 + (r.x1 - r.x0) / 4 + (r.x1 - r.x0) * step / 16;
    runCommand("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y), display);
    std::this_thread::sleep_for(80ms);
  }
  runCommand("xdotool mouseup " + b, display);
  std::this_thread::sleep_for(800ms);
}

std::optional<TextureCoverage> readTextureCoverage(const std::filesystem::path& png) {
  unsigned char* rgba = nullptr;
  TextureCoverage coverage;
  // lodepng allocates the RGBA buffer, and the unique_ptr frees it with std::free on every return
  // after this.
  if (lodepng_decode32_file(&rgba, &coverage.width, &coverage.height, png.c_str()) != 0) {
    return std::nullopt;
  }
  const std::unique_ptr<unsigned char, decltype(&std::free)> owned(rgba, &std::free);
  // Opaque counts alpha 255, and clear counts all four bytes zero. Partly transparent pixels count
  // as neither.
  for (std::size_t i = 0; i < 4ull * coverage.width * coverage.height; i += 4) {
    coverage.opaque += rgba[i + 3] == 255;
    coverage.clear += rgba[i] == 0 && rgba[i + 1] == 0 && rgba[i + 2] == 0 && rgba[i + 3] == 0;
  }
  return coverage;
}

std::string answerCloseQuestion(const std::string& display, const Regions& regions, const char* button) {
  // The whole window, from the view's top-left to the right of params and the bottom of nodes.
  const Rect window{regions.view.x0, regions.view.y0, regions.params.x1, regions.nodes.y1};
  const std::optional<Image> asked = testsupport::screenshotUntil(
      display, 10s, [&](const Image& s) { return testsupport::findFirstWord(s, "Discard", window).has_value(); });
  if (!asked || !testsupport::findFirstWord(*asked, "Discard", window)) {
    return "closing with unsaved work did not ask";
  }
  if (!testsupport::findFirstWord(*asked, "unsaved", window)) {
    return "the question does not say what it is about";
  }
  // The answers share one row.
  const Rect discard = *testsupport::findFirstWord(*asked, "Discard", window);
  // The button is searched only in a band from 4 px above to 4 px below the row of "Discard", and
  // the first match is clicked.
  const std::vector<Rect> places =
      testsupport::findWord(*asked, button, {window.x0, discard.y0 - 4, window.x1, discard.y1 + 4});
  if (places.empty()) {
    return std::string("no \"") + button + "\" beside \"Discard\"";
  }
  testsupport::clickAt(display, places.front().centerX(), places.front().centerY());
  return "";
}

}  // namespace programtest
