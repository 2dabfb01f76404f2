// Takes the README's picture from the real program: starts it in a private X session with a window manager,
// adds "Reaction-Diffusion" > "Gray-Scott" from the menu bar, presses Play, lets the pattern grow, and saves
// the window as a PNG. tools/screenshot.sh builds and runs it.
//
//   readme_screenshot <output.png> [seconds of play]
#include <lodepng.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "support/program_session.h"

namespace {

using testsupport::ScreenRect;

int fail(const std::string& why) {
  std::cerr << "readme_screenshot: " << why << std::endl;
  return EXIT_FAILURE;
}

// The window's part of a screenshot of the whole screen.
std::vector<unsigned char> crop(const testsupport::Image& screen, const testsupport::WindowGeometry& g, unsigned& width,
                                unsigned& height) {
  const unsigned x0 = static_cast<unsigned>(std::max(g.x, 0));
  const unsigned y0 = static_cast<unsigned>(std::max(g.y, 0));
  width = std::min(static_cast<unsigned>(g.width), screen.width - x0);
  height = std::min(static_cast<unsigned>(g.height), screen.height - y0);
  std::vector<unsigned char> pixels;
  pixels.reserve(std::size_t(width) * height * 4);
  for (unsigned y = y0; y < y0 + height; ++y) {
    pixels.insert(pixels.end(), screen.pixel(x0, y), screen.pixel(x0, y) + std::size_t(width) * 4);
  }
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    return fail("usage: readme_screenshot <output.png> [seconds of play]");
  }
  const std::filesystem::path output = argv[1];
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 30;
  if (seconds <= 0) {
    return fail("the seconds of play must be a positive number");
  }

  auto run = testsupport::startProgram(ORVESSA_PROGRAM, std::filesystem::path(ORVESSA_SOURCE_DIR) / "data", true);
  if (!run || !run->window) {
    return fail(run ? run->failure : "the program did not start");
  }
  const std::string& display = run->session->display();
  const auto g = testsupport::waitMaximised(display, *run->window);
  if (!g) {
    return fail("the window was not maximised");
  }
  const ScreenRect nodes{g->x, g->y + int(0.6 * g->height) - 40, g->x + g->width, g->y + g->height};
  const ScreenRect params{g->x + int(0.8 * g->width), g->y, g->x + g->width, g->y + int(0.6 * g->height) - 40};

  if (std::string error = testsupport::chooseFromMenu(display, nodes, "Reaction-Diffusion", "Gray-Scott");
      !error.empty()) {
    return fail(error);
  }
  const auto shot = testsupport::screenshotUntil(display, std::chrono::seconds(10), [&](const testsupport::Image& s) {
    return testsupport::findFirstWord(s, "Play", params).has_value();
  });
  const auto play = shot ? testsupport::findFirstWord(*shot, "Play", params) : std::nullopt;
  if (!play) {
    return fail("the Gray-Scott panel shows no Play button");
  }
  testsupport::clickAt(display, play->centerX(), play->centerY());
  // The pointer leaves the panel, so that no button is shown highlighted.
  testsupport::runCommand(
      "xdotool mousemove " + std::to_string(g->x + g->width / 3) + " " + std::to_string(g->y + g->height / 3), display);
  std::this_thread::sleep_for(std::chrono::seconds(seconds));

  const auto screen = testsupport::screenshot(display);
  if (!screen) {
    return fail("no screenshot");
  }
  unsigned width = 0;
  unsigned height = 0;
  const std::vector<unsigned char> pixels = crop(*screen, *g, width, height);
  if (unsigned error = lodepng_encode32_file(output.c_str(), pixels.data(), width, height)) {
    return fail(std::string("could not write ") + output.string() + ": " + lodepng_error_text(error));
  }
  testsupport::runCommand("wmctrl -c Orvessa", display);
  run->program->waitForExit(std::chrono::seconds(10));
  std::cout << "wrote " << output.string() << " (" << width << " x " << height << ")" << std::endl;
  return EXIT_SUCCESS;
}
