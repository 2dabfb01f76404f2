// What the whole-program tests read from the screen and do with the pointer: the window's regions,
// pixel statistics of the 3D view, and drags as a hand makes them.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "support/program_session.h"
#include "support/screen_text.h"
#include "support/x_session.h"

namespace programtest {

using Image = testsupport::Image;
using Rect = testsupport::ScreenRect;

// The program from this build, started in a private X session from a working directory holding a
// copy of the checkout's data folder, with `project` as its argument when one is named.
std::unique_ptr<testsupport::ProgramRun> startProgram(bool withIcon, const std::string& project = "");

// The 3D view clears to 0.87 grey.
bool isBackground(const std::uint8_t* p);
bool isDark(const std::uint8_t* p);

struct RegionStats {
  int samples = 0, background = 0, dark = 0;
};
// Every fourth pixel of `r` in both directions.
RegionStats sample(const Image& image, Rect r);

// Pixels of `r` that differ between the two screenshots; `r` is clipped to them, since window
// geometry reported by the window manager may reach past the screen's bottom.
int differingPixels(const Image& a, const Image& b, Rect r);

// Whether anything but the background is drawn in the 3D view.
bool petalShown(const Image& image, Rect view);
// Pixels of `r` for which isColour(pixel) holds, every second one in both directions.
int countPixels(const Image& image, Rect r, bool (*isColour)(const std::uint8_t*));
// Pixels of the painted colour (red, lit) in `r`.
int redPixels(const Image& image, Rect r);
// The part of `r` covered by the petal (anything but the background), or nothing.
std::optional<Rect> petalBounds(const Image& image, Rect r);

// The lowest place of `word` in `r`: below a menu bar showing the same word, a node title or menu item.
std::optional<Rect> lowestWord(const Image& image, const char* word, Rect r);

// The regions of a maximised window that the tests look at and click in.
struct Regions {
  Rect view;    // the 3D view
  Rect nodes;   // the "Nodes" window, with its menu bar and the menus that drop into it
  Rect params;  // the "Params" window
};
// Waits for the window to be maximised. The window manager may report the frame's top for the
// client's, some 20 pixels too low: the 3D view is taken short of its bottom, the "Nodes" window
// from above its top.
std::optional<Regions> maximisedRegions(const std::string& display, const std::string& window);

// After the window's close button: waits for the question about unsaved work and clicks `button` in
// it ("Save", "Discard" or "Cancel"). Returns why it could not, or an empty string.
std::string answerCloseQuestion(const std::string& display, const Regions& regions, const char* button);

// Types `text` with xdotool into the focused field, then waits (up to 20 s) until `area` stops changing:
// key events reach the GUI one frame at a time, and a click must not overtake text still on its way,
// as a user who sees the text before pressing a button does not.
void typeAndWaitUntilSettled(const std::string& display, const std::string& text, Rect area);

// Two screenshots `apart` from each other (a test failure when one cannot be taken).
std::pair<Image, Image> twoShots(const std::string& display, std::chrono::milliseconds apart);

// Orbits with the middle button, dragged across the 3D view as a user does.
void orbitAcrossTheView(const std::string& display, const testsupport::WindowGeometry& g);
// Drags with the left button from one point to another in steps, as a hand would.
void dragBetween(const std::string& display, int x0, int y0, int x1, int y1);
// Drags with `button` in steps across the middle of `r`, left to right.
void dragAcross(const std::string& display, int button, Rect r);

// What a saved colour texture holds: its size, the pixels the petal covers (opaque) and the
// background around its islands (transparent black). Nothing when the file is not a PNG.
struct TextureCoverage {
  unsigned width = 0, height = 0;
  std::size_t opaque = 0, clear = 0;
};
std::optional<TextureCoverage> readTextureCoverage(const std::filesystem::path& png);

// The value of `keyword`'s line in a PLY header ("element vertex 4500" for "element vertex"), or -1.
long headerCount(const std::string& text, const std::string& keyword);
std::string readFile(const std::filesystem::path& path);

}  // namespace programtest
