// The whole program, black box: started in a private X session with a window manager, from a
// temporary working directory holding a copy of the data folder, and checked through
// screenshots, synthetic mouse input and its standard output.
#include <gtest/gtest.h>
#include <lodepng.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "support/ply_builder.h"
#include "support/screen_text.h"
#include "support/x_session.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::findFirstWord;
using testsupport::Image;
using testsupport::runCommand;

namespace {

using Rect = testsupport::ScreenRect;

class Program {
 public:
  Program(const std::string& display, const fs::path& workdir) : output_(workdir / "stdout.txt") {
    pid_ = fork();
    if (pid_ == 0) {
      setenv("DISPLAY", display.c_str(), 1);
      if (chdir(workdir.c_str()) != 0) {
        _exit(126);
      }
      std::freopen(output_.c_str(), "w", stdout);
      std::freopen((output_.string() + ".err").c_str(), "w", stderr);
      execl(ORVESSA_PROGRAM, ORVESSA_PROGRAM, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Program() {
    if (pid_ > 0 && !exitCode_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // The exit code once the process has ended within `timeout`, or nothing.
  std::optional<int> waitForExit(std::chrono::seconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!exitCode_ && std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      } else {
        std::this_thread::sleep_for(50ms);
      }
    }
    return exitCode_;
  }

  std::string output() const { return read(output_); }

  // What to show when the program misbehaved: whether it ended, and both of its output streams.
  std::string diagnosis() {
    std::optional<int> code = waitForExit(std::chrono::seconds(0));
    return (code ? "exited with " + std::to_string(*code) : std::string("still running")) + "\nstdout:\n" + output() +
           "\nstderr:\n" + read(output_.string() + ".err");
  }

 private:
  static std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  pid_t pid_ = -1;
  std::optional<int> exitCode_;
  fs::path output_;
};

fs::path makeWorkdir(bool withIcon) {
  char pattern[] = "/tmp/orvessa-run-XXXXXX";
  fs::path dir = mkdtemp(pattern);
  fs::copy(fs::path(ORVESSA_SOURCE_DIR) / "data", dir / "data", fs::copy_options::recursive);
  if (!withIcon) {
    fs::remove(dir / "data" / "icon.png");
  }
  return dir;
}

// One start of the program in a fresh X session, with its window found.
struct ProgramRun {
  std::unique_ptr<testsupport::XSession> session;
  fs::path workdir;
  std::unique_ptr<Program> program;
  std::optional<std::string> window;
  std::string failure;

  ~ProgramRun() {
    program.reset();
    session.reset();
    if (!workdir.empty()) {
      fs::remove_all(workdir);
    }
  }
};

// Once in a few dozen starts on a loaded machine the fresh X server stalls the program inside
// glfwCreateWindow, waiting for a reply that never comes. That is the test display's fault, not the
// program's: such a start (still running, no window after 20 s) is retried in a new session. A program
// that exits, or never shows a window in three sessions, fails.
std::unique_ptr<ProgramRun> startProgram(bool withIcon) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    auto run = std::make_unique<ProgramRun>();
    run->session = std::make_unique<testsupport::XSession>(/*withWindowManager=*/true);
    if (!run->session->ok()) {
      run->failure = run->session->error();
      return run;
    }
    run->workdir = makeWorkdir(withIcon);
    run->program = std::make_unique<Program>(run->session->display(), run->workdir);
    run->window = testsupport::findWindow(run->session->display(), "Orvessa", 20);
    if (run->window) {
      return run;
    }
    if (run->program->waitForExit(std::chrono::seconds(0)) || attempt == 2) {
      run->failure = "no window titled Orvessa; " + run->program->diagnosis();
      return run;
    }
  }
  return nullptr;
}

bool isBackground(const std::uint8_t* p) {
  // The 3D view clears to 0.87 grey.
  return std::abs(p[0] - 222) <= 2 && std::abs(p[1] - 222) <= 2 && std::abs(p[2] - 222) <= 2;
}

bool isDark(const std::uint8_t* p) {
  return p[0] < 90 && p[1] < 90 && p[2] < 90;
}

struct RegionStats {
  int samples = 0, background = 0, dark = 0;
};

RegionStats sample(const Image& image, Rect r) {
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

// Pixels of `r` that differ between the two screenshots; `r` is clipped to them, since window
// geometry reported by the window manager may reach past the screen's bottom.
int differingPixels(const Image& a, const Image& b, Rect r) {
  r.x1 = std::min({r.x1, static_cast<int>(a.width), static_cast<int>(b.width)});
  r.y1 = std::min({r.y1, static_cast<int>(a.height), static_cast<int>(b.height)});
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = r.x0; x < r.x1; ++x) {
      n += std::memcmp(a.pixel(x, y), b.pixel(x, y), 3) != 0;
    }
  }
  return n;
}

// Waits until the window is maximised and has had time to draw a few frames on the software GPU.
std::optional<testsupport::WindowGeometry> waitMaximised(const std::string& display, const std::string& window) {
  for (int i = 0; i < 200; ++i) {
    auto g = testsupport::windowGeometry(display, window);
    if (g && g->width > 1500 && g->height > 800) {
      std::this_thread::sleep_for(3s);
      return testsupport::windowGeometry(display, window);
    }
    std::this_thread::sleep_for(100ms);
  }
  return std::nullopt;
}

TEST(Program, StartsMaximisedShowsThreeRegionsOrbitsAndClosesCleanly) {
  std::unique_ptr<ProgramRun> run = startProgram(/*withIcon=*/true);
  ASSERT_TRUE(run->window) << run->failure;
  const testsupport::XSession& session = *run->session;
  Program& program = *run->program;
  const std::string& window = *run->window;
  auto g = waitMaximised(session.display(), window);
  ASSERT_TRUE(g) << "the window was not maximised";

  auto before = testsupport::screenshot(session.display());
  ASSERT_TRUE(before);
  const int W = g->width, H = g->height;
  const Rect view{g->x + 4, g->y + 4, g->x + int(0.8 * W) - 4, g->y + int(0.6 * H) - 4};
  const Rect params{g->x + int(0.8 * W) + 8, g->y + int(0.3 * H), g->x + W - 8, g->y + int(0.6 * H) - 8};
  const Rect nodes{g->x + 8, g->y + int(0.85 * H), g->x + W - 8, g->y + H - 8};

  RegionStats v = sample(*before, view);
  EXPECT_GT(v.background, v.samples / 2) << "the 3D view is not mostly light grey";
  EXPECT_GT(v.samples - v.background, 20) << "no petal drawn in the 3D view";
  RegionStats p = sample(*before, params);
  EXPECT_GT(p.dark, p.samples * 8 / 10) << "no dark Params window at the right";
  RegionStats n = sample(*before, nodes);
  EXPECT_GT(n.dark, n.samples / 2) << "no dark Nodes window at the bottom";

  // Orbit with the middle button over the 3D view.
  const int cx = g->x + int(0.4 * W), cy = g->y + int(0.3 * H);
  runCommand("xdotool mousemove " + std::to_string(cx) + " " + std::to_string(cy) + " mousedown 2", session.display());
  for (int step = 1; step <= 10; ++step) {
    runCommand("xdotool mousemove " + std::to_string(cx + 15 * step) + " " + std::to_string(cy + 5 * step),
               session.display());
    std::this_thread::sleep_for(50ms);
  }
  runCommand("xdotool mouseup 2", session.display());
  std::this_thread::sleep_for(1500ms);
  auto after = testsupport::screenshot(session.display());
  ASSERT_TRUE(after);
  EXPECT_GT(differingPixels(*before, *after, view), 100) << "orbiting did not change the picture";

  runCommand("wmctrl -c Orvessa", session.display());
  auto code = program.waitForExit(30s);
  ASSERT_TRUE(code) << "the program did not end after its window was closed";
  EXPECT_EQ(*code, 0);

  // Standard output holds only the program's diagnostic lines: here the load of the preset.
  std::istringstream lines(program.output());
  std::string line;
  int loads = 0;
  while (std::getline(lines, line)) {
    bool plyStatus = line.find("MSH_PLY: No errors.") != std::string::npos;
    loads += plyStatus;
    EXPECT_TRUE(plyStatus || line.rfind("DPI: ", 0) == 0) << "unexpected output: " << line;
  }
  EXPECT_EQ(loads, 1);
}

TEST(Program, RunsWithoutIconAndSaysWhyOnce) {
  std::unique_ptr<ProgramRun> run = startProgram(/*withIcon=*/false);
  ASSERT_TRUE(run->window) << run->failure;
  const testsupport::XSession& session = *run->session;
  Program& program = *run->program;
  runCommand("wmctrl -c Orvessa", session.display());
  auto code = program.waitForExit(30s);
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0);

  const std::string expected = std::string("Could not load app icon: ") + lodepng_error_text(78) + "\n";
  std::string out = program.output();
  auto first = out.find(expected);
  EXPECT_NE(first, std::string::npos) << out;
  EXPECT_EQ(out.find(expected, first + 1), std::string::npos) << "printed more than once:\n" << out;
}

bool petalShown(const Image& image, Rect view) {
  RegionStats v = sample(image, view);
  return v.samples - v.background > 20;
}

// A left click as a user gives it: the pointer arrives, rests, then the button goes down and up.
void clickAt(const std::string& display, int x, int y) {
  runCommand("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y), display);
  std::this_thread::sleep_for(300ms);
  runCommand("xdotool click 1", display);
}

// Screenshots until `done` holds for one, for at most `timeout`; the last screenshot taken.
template <class Done>
std::optional<Image> screenshotUntil(const std::string& display, std::chrono::seconds timeout, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::optional<Image> shot;
  do {
    std::this_thread::sleep_for(200ms);
    shot = testsupport::screenshot(display);
  } while (shot && !done(*shot) && std::chrono::steady_clock::now() < deadline);
  return shot;
}

// Press and release back to back: on a software renderer both land inside one frame, which the
// GUI alone would never see as a press.
void tapDelete(const std::string& display) {
  runCommand("xdotool key --delay 0 Delete", display);
}

// The regions of a maximised window that the tests below look at and click in.
struct Regions {
  Rect view;    // the 3D view
  Rect nodes;   // the "Nodes" window, with its menu bar and the menus that drop into it
  Rect params;  // the "Params" window
};

// Waits for the window to be maximised. The window manager may report the frame's top for the
// client's, some 20 pixels too low: the 3D view is taken short of its bottom, the "Nodes" window
// from above its top.
std::optional<Regions> maximisedRegions(const std::string& display, const std::string& window) {
  const std::optional<testsupport::WindowGeometry> g = waitMaximised(display, window);
  if (!g) {
    return std::nullopt;
  }
  const int W = g->width, H = g->height;
  return Regions{{g->x + 4, g->y + 4, g->x + int(0.8 * W) - 4, g->y + int(0.5 * H)},
                 {g->x, g->y + int(0.6 * H) - 40, g->x + W, g->y + H},
                 {g->x + int(0.8 * W), g->y, g->x + W, g->y + int(0.6 * H) - 40}};
}

TEST(Program, DeleteTapRemovesTheSelectedNodeButNeverTheMesh) {
  std::unique_ptr<ProgramRun> run = startProgram(/*withIcon=*/true);
  ASSERT_TRUE(run->window) << run->failure;
  const std::string& display = run->session->display();
  const std::optional<Regions> regions = maximisedRegions(display, *run->window);
  ASSERT_TRUE(regions) << "the window was not maximised";
  const Rect view = regions->view;
  const Rect nodes = regions->nodes;

  // The menu is found by its title wherever the menu bar puts it, so menus added beside it move
  // nothing here.
  auto shot = testsupport::screenshot(display);
  ASSERT_TRUE(shot);
  const std::optional<Rect> transform = findFirstWord(*shot, "Transform", nodes);
  ASSERT_TRUE(transform) << "no menu \"Transform\" in the Nodes window";
  clickAt(display, transform->centerX(), transform->centerY());
  shot = screenshotUntil(display, 10s, [&](const Image& s) { return findFirstWord(s, "Multiply", nodes); });
  ASSERT_TRUE(shot);
  const std::optional<Rect> item = findFirstWord(*shot, "Multiply", nodes);
  ASSERT_TRUE(item) << "the Transform menu did not open or has no \"Multiply\"";
  clickAt(display, item->centerX(), item->centerY());

  // The new node is selected: its title is in the editor, and with no values linked in it shows
  // nothing in the 3D view.
  auto multiplyShown = [&](const Image& s) {
    const std::optional<Rect> title = findFirstWord(s, "Multiply", nodes);
    return title && (title->x0 != item->x0 || title->y0 != item->y0);
  };
  shot = screenshotUntil(display, 10s, [&](const Image& s) { return multiplyShown(s) && !petalShown(s, view); });
  ASSERT_TRUE(shot);
  ASSERT_TRUE(multiplyShown(*shot)) << "no Multiply node in the editor after choosing it";
  ASSERT_FALSE(petalShown(*shot, view)) << "the new Multiply node is not the selected one";

  tapDelete(display);
  shot = screenshotUntil(display, 10s, [&](const Image& s) { return !findFirstWord(s, "Multiply", nodes); });
  ASSERT_TRUE(shot);
  EXPECT_FALSE(findFirstWord(*shot, "Multiply", nodes)) << "a tap of Delete left the selected node in place";
  EXPECT_TRUE(petalShown(*shot, view)) << "the mesh node is not selected after the deletion";

  // The mesh node, selected, stays whatever the key says.
  const std::optional<Rect> mesh = findFirstWord(*shot, "Mesh", nodes);
  ASSERT_TRUE(mesh) << "no Mesh node in the editor";
  clickAt(display, mesh->centerX(), mesh->centerY());
  std::this_thread::sleep_for(1s);
  const auto before = testsupport::screenshot(display);
  ASSERT_TRUE(before);
  tapDelete(display);
  std::this_thread::sleep_for(2s);
  const auto after = testsupport::screenshot(display);
  ASSERT_TRUE(after);
  const std::optional<Rect> meshAfter = findFirstWord(*after, "Mesh", nodes);
  ASSERT_TRUE(meshAfter) << "the Mesh node went away";
  EXPECT_EQ(meshAfter->x0, mesh->x0);
  EXPECT_EQ(meshAfter->y0, mesh->y0);
  EXPECT_TRUE(petalShown(*after, view)) << "the mesh node is no longer selected";
  EXPECT_EQ(differingPixels(*before, *after, nodes), 0) << "Delete changed the node editor with the mesh node selected";
}

// Chooses `item` from the menu `menu` of the "Nodes" menu bar, both found by their text.
void chooseFromMenu(const std::string& display, Rect nodes, const char* menu, const char* item) {
  auto shot = testsupport::screenshot(display);
  ASSERT_TRUE(shot);
  const std::optional<Rect> title = findFirstWord(*shot, menu, nodes);
  ASSERT_TRUE(title) << "no menu \"" << menu << "\" in the Nodes window";
  clickAt(display, title->centerX(), title->centerY());
  shot = screenshotUntil(display, 10s, [&](const Image& s) { return findFirstWord(s, item, nodes).has_value(); });
  ASSERT_TRUE(shot);
  const std::optional<Rect> entry = findFirstWord(*shot, item, nodes);
  ASSERT_TRUE(entry) << "the menu \"" << menu << "\" has no \"" << item << "\"";
  clickAt(display, entry->centerX(), entry->centerY());
}

// Two screenshots `apart` from each other.
std::pair<Image, Image> twoShots(const std::string& display, std::chrono::milliseconds apart) {
  auto first = testsupport::screenshot(display);
  std::this_thread::sleep_for(apart);
  auto second = testsupport::screenshot(display);
  if (!first || !second) {
    ADD_FAILURE() << "no screenshot";
    return {};
  }
  return {std::move(*first), std::move(*second)};
}

TEST(Program, GrayScottPlaysInTheViewWithARisingCounterUntilStopped) {
  std::unique_ptr<ProgramRun> run = startProgram(/*withIcon=*/true);
  ASSERT_TRUE(run->window) << run->failure;
  const std::string& display = run->session->display();
  const std::optional<Regions> regions = maximisedRegions(display, *run->window);
  ASSERT_TRUE(regions) << "the window was not maximised";
  const auto& [view, nodes, params] = *regions;

  chooseFromMenu(display, nodes, "Reaction-Diffusion", "Gray-Scott");
  auto shot =
      screenshotUntil(display, 10s, [&](const Image& s) { return findFirstWord(s, "Play", params).has_value(); });
  ASSERT_TRUE(shot);
  const std::optional<Rect> play = findFirstWord(*shot, "Play", params);
  ASSERT_TRUE(play) << "the new node's panel shows no Play button";
  const std::optional<Rect> elapsed = findFirstWord(*shot, "elapsed", params);
  ASSERT_TRUE(elapsed) << "no counter in the panel";
  // The iteration count is the number left of the first "elapsed".
  const Rect counter{params.x0, elapsed->y0 - 2, elapsed->x0 - 2, elapsed->y1 + 2};

  clickAt(display, play->centerX(), play->centerY());
  std::this_thread::sleep_for(2s);
  const auto [early, later] = twoShots(display, 1500ms);
  EXPECT_GT(differingPixels(early, later, view), 200) << "the pattern does not change while playing";
  EXPECT_GT(differingPixels(early, later, counter), 0) << "the iteration counter does not rise";
  const std::optional<Rect> stop = findFirstWord(later, "Stop", params);
  ASSERT_TRUE(stop) << "no Stop button while playing";

  clickAt(display, stop->centerX(), stop->centerY());
  std::this_thread::sleep_for(1500ms);
  const auto [stopped, stillStopped] = twoShots(display, 1500ms);
  EXPECT_EQ(differingPixels(stopped, stillStopped, view), 0) << "the pattern changes after Stop";
  EXPECT_EQ(differingPixels(stopped, stillStopped, counter), 0) << "the counter moves after Stop";
  EXPECT_TRUE(findFirstWord(stillStopped, "Play", params)) << "the button does not offer Play again";
}

// Drags with the left button from one point to another in steps, as a hand would.
void dragBetween(const std::string& display, int x0, int y0, int x1, int y1) {
  runCommand("xdotool mousemove " + std::to_string(x0) + " " + std::to_string(y0), display);
  std::this_thread::sleep_for(300ms);
  runCommand("xdotool mousedown 1", display);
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

// The value of `keyword`'s line in a PLY header ("element vertex 4500" for "element vertex"), or -1.
long headerCount(const std::string& text, const std::string& keyword) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line) && line != "end_header") {
    if (line.rfind(keyword + " ", 0) == 0) {
      return std::stol(line.substr(keyword.size() + 1));
    }
  }
  return -1;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The everyday road: the mesh, a Gray-Scott pattern, a colour ramp and the coloured-mesh export,
// linked by dragging between pins, a path typed in and "Save" pressed.
TEST(Program, TheTypicalRoadSavesTheColouredMeshAsAsciiPly) {
  std::unique_ptr<ProgramRun> run = startProgram(/*withIcon=*/true);
  ASSERT_TRUE(run->window) << run->failure;
  const std::string& display = run->session->display();
  const std::optional<Regions> regions = maximisedRegions(display, *run->window);
  ASSERT_TRUE(regions) << "the window was not maximised";
  const Rect nodes = regions->nodes, params = regions->params;

  chooseFromMenu(display, nodes, "Reaction-Diffusion", "Gray-Scott");
  chooseFromMenu(display, nodes, "Transform", "Color ramp");
  chooseFromMenu(display, nodes, "Output", "Colored mesh");
  auto shot =
      screenshotUntil(display, 10s, [&](const Image& s) { return findWord(s, "vertex colors", nodes).size() == 2; });
  ASSERT_TRUE(shot);

  // Inputs are drawn above outputs, and each new node is placed right of the one before. Drags run between the
  // middles of the pins' names.
  // The output is the lower of the two "u concentrations" (a link may cross the input's name).
  const std::vector<Rect> concentrations = findWord(*shot, "u concentrations", nodes);
  ASSERT_FALSE(concentrations.empty()) << "the reaction-diffusion node's u output";
  const std::optional<Rect> values = findFirstWord(*shot, "vertex values", nodes);
  ASSERT_TRUE(values) << "the colour ramp's input";
  std::vector<Rect> colors = findWord(*shot, "vertex colors", nodes);
  std::sort(colors.begin(), colors.end(), [](const Rect& a, const Rect& b) { return a.x0 < b.x0; });
  const Rect& uOutput = concentrations.back();
  dragBetween(display, uOutput.centerX(), uOutput.centerY(), values->centerX(), values->centerY());
  dragBetween(display, colors[0].centerX(), colors[0].centerY(), colors[1].centerX(), colors[1].centerY());

  // The export is still the selected node: its panel holds the path field and "Save".
  shot = testsupport::screenshot(display);
  ASSERT_TRUE(shot);
  const std::optional<Rect> pathLabel = findFirstWord(*shot, "path", params);
  const std::optional<Rect> save = findFirstWord(*shot, "Save", params);
  ASSERT_TRUE(pathLabel && save) << "no path field or Save button in the export's panel";
  clickAt(display, pathLabel->x0 - 60, pathLabel->centerY());
  runCommand("xdotool type --delay 40 road", display);
  clickAt(display, save->centerX(), save->centerY());
  shot = screenshotUntil(display, 10s,
                         [&](const Image& s) { return findFirstWord(s, "successful.", params).has_value(); });
  ASSERT_TRUE(shot);
  EXPECT_TRUE(findFirstWord(*shot, "successful.", params)) << "no \"Save successful.\" in the panel";

  const std::string saved = readFile(run->workdir / "road.ply");
  ASSERT_FALSE(saved.empty()) << "nothing saved as road.ply";
  EXPECT_EQ(saved.rfind("ply\nformat ascii 1.0\n", 0), 0u);
  EXPECT_NE(saved.find("property float red\nproperty float green\nproperty float blue\n"), std::string::npos);
  const long presetVertices = headerCount(readFile(run->workdir / "data" / "platycodon.ply"), "element vertex");
  EXPECT_GT(presetVertices, 0);
  EXPECT_EQ(headerCount(saved, "element vertex"), presetVertices) << "one vertex per attribute index of the mesh";
}

// A petal from another tool: quads without normals, typed as the Mesh node's custom path. The grid
// stands in the y-z plane, facing the eye on +x, so it covers much of the view.
TEST(Program, CustomPathLoadsAQuadFileWithoutNormals) {
  std::unique_ptr<ProgramRun> run = startProgram(/*withIcon=*/true);
  ASSERT_TRUE(run->window) << run->failure;
  const std::string& display = run->session->display();
  const std::optional<Regions> regions = maximisedRegions(display, *run->window);
  ASSERT_TRUE(regions) << "the window was not maximised";
  const Rect view = regions->view;
  const Rect params = regions->params;

  testsupport::PlyBuilder quads = testsupport::gridPly(4, 0, 0, true);
  for (std::vector<double>& vertex : quads.vertices) {
    vertex = {0.0, 0.5 * vertex[0] - 1.0, 0.5 * vertex[1] - 1.0};
  }
  const fs::path file = run->workdir / "quads.ply";
  std::ofstream(file, std::ios::binary) << quads.bytes("ascii");

  auto shot =
      screenshotUntil(display, 10s, [&](const Image& s) { return findFirstWord(s, "custom", params).has_value(); });
  ASSERT_TRUE(shot);
  const std::optional<Rect> custom = findFirstWord(*shot, "custom", params);
  ASSERT_TRUE(custom) << "no \"use custom\" checkbox in the Mesh node's panel";
  const std::optional<Rect> path = findFirstWord(*shot, "path", params);
  ASSERT_TRUE(path) << "no \"path\" field in the Mesh node's panel";
  const Image preset = *shot;

  clickAt(display, custom->centerX(), custom->centerY());
  std::this_thread::sleep_for(1s);
  // The text field ends just left of its label.
  clickAt(display, path->x0 - 40, path->centerY());
  std::this_thread::sleep_for(1s);
  runCommand("xdotool type --delay 30 '" + file.string() + "'", display);
  std::this_thread::sleep_for(1s);
  shot = testsupport::screenshot(display);
  ASSERT_TRUE(shot);
  const std::optional<Rect> load = findFirstWord(*shot, "Load", params);
  ASSERT_TRUE(load) << "no \"Load\" button in the Mesh node's panel";
  clickAt(display, load->centerX(), load->centerY());

  shot =
      screenshotUntil(display, 10s, [&](const Image& s) { return findFirstWord(s, "computed", params).has_value(); });
  ASSERT_TRUE(shot);
  EXPECT_TRUE(findFirstWord(*shot, "Successfully", params)) << run->program->diagnosis();
  EXPECT_TRUE(findFirstWord(*shot, "computed", params)) << "the status does not say that normals were computed";
  EXPECT_TRUE(petalShown(*shot, view)) << "nothing drawn in the 3D view after loading";
  EXPECT_GT(differingPixels(preset, *shot, view), 1000) << "the 3D view still shows the preset";

  runCommand("wmctrl -c Orvessa", display);
  ASSERT_TRUE(run->program->waitForExit(30s));
  const std::string out = run->program->output();
  const std::size_t first = out.find("MSH_PLY: No errors.");
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_NE(out.find("MSH_PLY: No errors.", first + 1), std::string::npos) << "the custom file did not load:\n" << out;
}

// A project through the keyboard: Ctrl+S asks for a path, Ctrl+N starts anew, Ctrl+O brings the
// graph back, and the 3D view shows the reopened node's result as it did before.
TEST(Program, AProjectSavedWithCtrlSOpensAgainAfterNew) {
  std::unique_ptr<ProgramRun> run = startProgram(/*withIcon=*/true);
  ASSERT_TRUE(run->window) << run->failure;
  const std::string& display = run->session->display();
  const std::optional<Regions> regions = maximisedRegions(display, *run->window);
  ASSERT_TRUE(regions) << "the window was not maximised";
  const auto& [view, nodes, params] = *regions;
  auto showsNode = [&](const Image& s) {
    return findFirstWord(s, "Play", params).has_value() && findFirstWord(s, "Gray-Scott", nodes).has_value();
  };
  // Types into the path popup, then confirms with Enter.
  auto typePath = [&](const char* path) {
    std::this_thread::sleep_for(1s);
    runCommand(std::string("xdotool type --delay 40 ") + path, display);
    std::this_thread::sleep_for(500ms);
    runCommand("xdotool key Return", display);
  };

  chooseFromMenu(display, nodes, "Reaction-Diffusion", "Gray-Scott");
  const std::optional<Image> built = screenshotUntil(display, 10s, showsNode);
  ASSERT_TRUE(built && showsNode(*built)) << "the Gray-Scott node is not shown";

  runCommand("xdotool key ctrl+s", display);
  typePath("petal");
  ASSERT_TRUE(testsupport::findWindow(display, "Orvessa - petal.orvessa", 10))
      << "the title does not name the saved project\n"
      << run->program->diagnosis();
  EXPECT_FALSE(readFile(run->workdir / "petal.orvessa").empty());

  runCommand("xdotool key ctrl+n", display);
  const std::optional<Image> fresh =
      screenshotUntil(display, 10s, [&](const Image& s) { return !findFirstWord(s, "Gray-Scott", nodes).has_value(); });
  ASSERT_TRUE(fresh && !findFirstWord(*fresh, "Gray-Scott", nodes)) << "New kept the Gray-Scott node";
  EXPECT_TRUE(testsupport::findWindow(display, "Orvessa", 10)) << "the title still names the project";

  runCommand("xdotool key ctrl+o", display);
  typePath("petal");
  const std::optional<Image> reopened =
      screenshotUntil(display, 15s, [&](const Image& s) { return showsNode(s) && petalShown(s, view); });
  ASSERT_TRUE(reopened && showsNode(*reopened)) << "the Gray-Scott node did not come back\n"
                                                << run->program->diagnosis();
  EXPECT_TRUE(findFirstWord(*reopened, "Mesh", nodes)) << "the Mesh node is missing";
  EXPECT_TRUE(testsupport::findWindow(display, "Orvessa - petal.orvessa", 10));
  // The pattern needs the mesh link: without it the view would stay empty.
  EXPECT_TRUE(petalShown(*reopened, view)) << "the 3D view shows nothing";
  EXPECT_GT(differingPixels(*fresh, *reopened, view), 200) << "the 3D view still shows the bare mesh";
  EXPECT_LT(differingPixels(*built, *reopened, view), differingPixels(*fresh, *reopened, view) / 10)
      << "the 3D view does not show what it showed before saving";
}

}  // namespace
