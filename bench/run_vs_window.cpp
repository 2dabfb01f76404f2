// "orvessa run" against the same simulation played in the window: a 5000-iteration Gray-Scott on the
// dense preset. The run row times the whole command (starting, loading, simulating, writing the PLY);
// the window row is the simulation alone, as its panel reports it in "elapsed seconds" once the run has
// stopped by itself, read off a screenshot. `ratio` on the window row is run / window: at most 1 means
// the command is no slower than the window, though it does more.
//   ORVESSA_SOURCE_DIR=<checkout> bench_run_vs_window        (starts its own X server)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench_folder.h"
#include "support/program_session.h"
#include "support/screen_text.h"
#include "support/spaced_pattern_project.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::findFirstWord;
using testsupport::findWord;
using testsupport::Image;
using testsupport::ScreenRect;

constexpr int kIterations = 5000;

struct Scene {
  BenchFolder folder{"orvessa_bench_window"};
  fs::path project = folder.path / "dense.orvessa";
  double runSeconds = 0.0;

  Scene() {
    std::ofstream(project) << testsupport::spacedPatternProject("Platycodon (dense)", kIterations,
                                                                folder.path / "window.ply");
  }
};

Scene& scene() {
  static Scene instance;
  return instance;
}

void BM_Run(benchmark::State& state) {
  for (auto _ : state) {
    const std::string command = std::string("env -u DISPLAY '") + ORVESSA_PROGRAM + "' run '" +
                                scene().project.string() + "' --out '" + (scene().folder.path / "run").string() +
                                "' >/dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("orvessa run failed");
      return;
    }
    scene().runSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(scene().runSeconds);
  }
}
BENCHMARK(BM_Run)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

template <class Done>
std::optional<Image> screenshotUntil(const std::string& display, std::chrono::seconds timeout, Done done) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  std::optional<Image> shot;
  do {
    shot = testsupport::screenshot(display);
    if (shot && done(*shot)) {
      return shot;
    }
    std::this_thread::sleep_for(500ms);
  } while (std::chrono::steady_clock::now() < end);
  return std::nullopt;
}

// The number drawn left of `label` on its row: each digit found as a word of its own, and the point
// where it touches no digit (its few pixels also match inside other glyphs).
std::optional<double> numberBefore(const Image& shot, ScreenRect label, int left) {
  const ScreenRect row{left, label.y0 - 3, label.x0 - 1, label.y1 + 3};
  std::vector<std::pair<ScreenRect, char>> found;
  for (char digit : std::string("0123456789")) {
    for (const ScreenRect& at : findWord(shot, std::string(1, digit), row)) {
      found.emplace_back(at, digit);
    }
  }
  for (const ScreenRect& point : findWord(shot, ".", row)) {
    const bool alone = std::none_of(found.begin(), found.end(), [&](const auto& digit) {
      return digit.second != '.' && point.x0 < digit.first.x1 + 1 && digit.first.x0 < point.x1 + 1;
    });
    if (alone) {
      found.emplace_back(point, '.');
    }
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first.x0 < b.first.x0; });
  std::string text;
  for (const auto& [at, c] : found) {
    text += c;
  }
  try {
    std::size_t used = 0;
    const double value = std::stod(text, &used);
    return used == text.size() ? std::optional<double>(value) : std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Plays the simulation in the window and returns the seconds its panel reports, or why it could not.
std::string playInWindow(double& seconds) {
  auto run =
      testsupport::startProgram(ORVESSA_PROGRAM, fs::path(ORVESSA_SOURCE_DIR) / "data", true, scene().project.string());
  if (!run || !run->window) {
    return run ? run->failure : "no window";
  }
  const std::string& display = run->session->display();
  const std::optional<testsupport::WindowGeometry> g = testsupport::waitMaximised(display, *run->window);
  if (!g) {
    return "the window was not maximised";
  }
  // The regions of the window: node editor below, panel on the right.
  const ScreenRect nodes{g->x, g->y + int(0.6 * g->height) - 40, g->x + g->width, g->y + g->height};
  const ScreenRect params{g->x + int(0.8 * g->width), g->y, g->x + g->width, g->y + int(0.6 * g->height) - 40};
  auto shot = screenshotUntil(display, 30s, [&](const Image& s) { return findFirstWord(s, "Gray-Scott", nodes); });
  if (!shot) {
    return "no Gray-Scott node";
  }
  const ScreenRect title = *findFirstWord(*shot, "Gray-Scott", nodes);
  testsupport::clickAt(display, title.centerX(), title.centerY());
  shot = screenshotUntil(display, 10s, [&](const Image& s) { return findFirstWord(s, "Play", params); });
  if (!shot) {
    return "no Play button";
  }
  const ScreenRect play = *findFirstWord(*shot, "Play", params);
  testsupport::clickAt(display, play.centerX(), play.centerY());
  // Screenshots cost the machine too: look rarely until the run has stopped by itself.
  std::this_thread::sleep_for(2s);
  shot = screenshotUntil(display, 300s, [&](const Image& s) { return findFirstWord(s, "Play", params); });
  if (!shot) {
    return "the run did not stop after its count";
  }
  const std::vector<ScreenRect> elapsed = findWord(*shot, "elapsed", params);
  if (elapsed.size() < 2) {
    return "no elapsed seconds in the panel";
  }
  const std::optional<double> shown = numberBefore(*shot, elapsed[1], params.x0);
  if (!shown) {
    return "the elapsed seconds could not be read";
  }
  seconds = *shown;
  return "";
}

void BM_Window(benchmark::State& state) {
  for (auto _ : state) {
    double seconds = 0.0;
    if (const std::string failure = playInWindow(seconds); !failure.empty()) {
      state.SkipWithError(failure.c_str());
      return;
    }
    state.SetIterationTime(seconds);
    if (scene().runSeconds > 0.0) {
      state.counters["ratio"] = scene().runSeconds / seconds;
    }
  }
}
BENCHMARK(BM_Window)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
