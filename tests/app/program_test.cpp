// The whole program, black box: started in a private X session with a window manager, from a
// temporary working directory holding a copy of the data folder, and checked through
// screenshots, synthetic mouse input and its standard output.
#include <gtest/gtest.h>
#include <lodepng.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

#include "app/program_screen.h"
#include "support/ply_builder.h"
#include "support/program_session.h"
#include "support/screen_text.h"
#include "support/x_session.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::chooseFromMenu;
using testsupport::clickAt;
using testsupport::findFirstWord;
using testsupport::Image;
using testsupport::Program;
using testsupport::ProgramRun;
using testsupport::runCommand;
using testsupport::screenshotUntil;
using testsupport::waitMaximised;

namespace {

using namespace programtest;

// CPU time (user and system) the process has used so far, in seconds, from /proc/<pid>/stat.
std::optional<double> cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name in parentheses may hold spaces; the fields after it are space-separated, utime
  // and stime being the 12th and 13th of them.
  const std::size_t end = stat.rfind(')');
  if (end == std::string::npos) {
    return std::nullopt;
  }
  std::istringstream fields(stat.substr(end + 2));
  std::string field;
  long ticks = 0;
  for (int i = 1; i <= 13 && fields >> field; ++i) {
    if (i >= 12) {
      ticks += std::stol(field);
    }
  }
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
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

  orbitAcrossTheView(session.display(), *g);
  std::this_thread::sleep_for(1500ms);
  auto after = testsupport::screenshot(session.display());
  ASSERT_TRUE(after);
  EXPECT_GT(differingPixels(*before, *after, view), 100) << "orbiting did not change the picture";

  runCommand("wmctrl -c Orvessa", session.display());
  auto code = program.waitForExit(30s);
  ASSERT_TRUE(code) << "the program did not end after its window was closed";
  EXPECT_EQ(*code, 0);

  // Standard output holds only the program's diagnostic lines: here the load of the preset, and on a
  // machine where a WebGPU backend is not usable, the one line that says so and names the adapter used.
  std::istringstream lines(program.output());
  std::string line;
  int loads = 0;
  int adapterLines = 0;
  while (std::getline(lines, line)) {
    bool plyStatus = line.find("MSH_PLY: No errors.") != std::string::npos;
    loads += plyStatus;
    const bool adapterLine = line.rfind("WebGPU: ", 0) == 0 && line.find("; using ") != std::string::npos;
    adapterLines += adapterLine;
    EXPECT_TRUE(plyStatus || adapterLine || line.rfind("DPI: ", 0) == 0) << "unexpected output: " << line;
  }
  EXPECT_EQ(loads, 1);
  EXPECT_LE(adapterLines, 1);
  // Nothing of the libraries' own chatter (adapter probes, runtime-directory complaints) on standard error.
  EXPECT_EQ(program.errors(), "");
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

// Press and release back to back: on a software renderer both land inside one frame, which the
// GUI alone would never see as a press.
void tapDelete(const std::string& display) {
  runCommand("xdotool key --delay 0 Delete", display);
}

TEST(Program, DeleteTapRemovesTheSelectedNodeButNeverTheMeshAndCtrlZBringsItBack) {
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

  // Ctrl+Z brings the deleted node back, the "Edit" menu names the steps either way, and Ctrl+Shift+Z
  // deletes it again.
  runCommand("xdotool key ctrl+z", display);
  shot = screenshotUntil(display, 10s, [&](const Image& s) { return findFirstWord(s, "Multiply", nodes).has_value(); });
  ASSERT_TRUE(shot && findFirstWord(*shot, "Multiply", nodes)) << "Ctrl+Z did not bring the deleted node back";
  const std::optional<Rect> edit = findFirstWord(*shot, "Edit", nodes);
  ASSERT_TRUE(edit) << "no menu \"Edit\" in the Nodes window";
  clickAt(display, edit->centerX(), edit->centerY());
  shot = screenshotUntil(display, 10s, [&](const Image& s) { return findFirstWord(s, "Redo", nodes).has_value(); });
  ASSERT_TRUE(shot && findFirstWord(*shot, "Redo", nodes)) << "the Edit menu did not open";
  EXPECT_TRUE(findFirstWord(*shot, "Undo", nodes) && findFirstWord(*shot, "Add", nodes))
      << "the Edit menu does not offer \"Undo Add Multiply\"";
  EXPECT_TRUE(findFirstWord(*shot, "Delete", nodes)) << "the Edit menu does not offer \"Redo Delete Multiply\"";
  clickAt(display, edit->centerX(), edit->centerY());  // closes the menu
  shot = screenshotUntil(display, 10s, [&](const Image& s) { return !findFirstWord(s, "Redo", nodes); });
  ASSERT_TRUE(shot && !findFirstWord(*shot, "Redo", nodes)) << "the Edit menu did not close";
  runCommand("xdotool key ctrl+shift+z", display);
  shot = screenshotUntil(display, 10s, [&](const Image& s) { return !findFirstWord(s, "Multiply", nodes); });
  ASSERT_TRUE(shot);
  EXPECT_FALSE(findFirstWord(*shot, "Multiply", nodes)) << "Ctrl+Shift+Z did not delete the node again";
}

TEST(Program, GrayScottPlaysInTheViewWithARisingCounterUntilStopped) {
  std::unique_ptr<ProgramRun> run = startProgram(/*withIcon=*/true);
  ASSERT_TRUE(run->window) << run->failure;
  const std::string& display = run->session->display();
  const std::optional<Regions> regions = maximisedRegions(display, *run->window);
  ASSERT_TRUE(regions) << "the window was not maximised";
  const auto& [view, nodes, params] = *regions;

  ASSERT_EQ(chooseFromMenu(display, nodes, "Reaction-Diffusion", "Gray-Scott"), "");
  auto shot =
      screenshotUntil(display, 10s, [&](const Image& s) { return findFirstWord(s, "Play", params).has_value(); });
  ASSERT_TRUE(shot);
  const std::optional<Rect> play = findFirstWord(*shot, "Play", params);
  ASSERT_TRUE(play) << "the new node's panel shows no Play button";
  const std::optional<Rect> elapsed = findFirstWord(*shot, "elapsed", params);
  ASSERT_TRUE(elapsed) << "no counter in the panel";
  // The iteration count is the number left of the first "elapsed".
  const Rect counter{params.x0, elapsed->y0 - 2, elapsed->x0 - 2, elapsed->y1 + 2};

  // Before the first iteration the view is one colour. A new node starts from a seed of its own, and
  // some grow spots that settle within the first seconds, so the run shows as the pattern appearing
  // against that start, and as the counter rising.
  const std::optional<Image> unplayed = testsupport::screenshot(display);
  ASSERT_TRUE(unplayed);
  clickAt(display, play->centerX(), play->centerY());
  std::this_thread::sleep_for(2s);
  const auto [early, later] = twoShots(display, 1500ms);
  EXPECT_GT(differingPixels(*unplayed, later, view), 200) << "the view does not show the run";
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

// The everyday road up to the file: the mesh, a Gray-Scott pattern, a colour ramp and the output node
// `output` (from the menu "Output"), linked by dragging between pins, `name` typed as the path and "Save"
// pressed until the panel says it succeeded.
void saveThroughTheRoad(const std::string& display, const Regions& regions, const char* output, const char* name) {
  const Rect nodes = regions.nodes, params = regions.params;
  ASSERT_EQ(chooseFromMenu(display, nodes, "Reaction-Diffusion", "Gray-Scott"), "");
  ASSERT_EQ(chooseFromMenu(display, nodes, "Transform", "Color ramp"), "");
  ASSERT_EQ(chooseFromMenu(display, nodes, "Output", output), "");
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
  typeAndWaitUntilSettled(display, name, params);
  clickAt(display, save->centerX(), save->centerY());
  shot = screenshotUntil(display, 10s,
                         [&](const Image& s) { return findFirstWord(s, "successful.", params).has_value(); });
  ASSERT_TRUE(shot);
  EXPECT_TRUE(findFirstWord(*shot, "successful.", params)) << "no \"Save successful.\" in the panel";
}

TEST(Program, TheTypicalRoadSavesTheColouredMeshAsAsciiPly) {
  std::unique_ptr<ProgramRun> run = startProgram(/*withIcon=*/true);
  ASSERT_TRUE(run->window) << run->failure;
  const std::string& display = run->session->display();
  const std::optional<Regions> regions = maximisedRegions(display, *run->window);
  ASSERT_TRUE(regions) << "the window was not maximised";
  saveThroughTheRoad(display, *regions, "Colored mesh", "road");
  ASSERT_FALSE(HasFatalFailure());

  const std::string saved = readFile(run->workdir / "road.ply");
  ASSERT_FALSE(saved.empty()) << "nothing saved as road.ply";
  EXPECT_EQ(saved.rfind("ply\nformat ascii 1.0\n", 0), 0u);
  EXPECT_NE(saved.find("property float red\nproperty float green\nproperty float blue\n"), std::string::npos);
  const long presetVertices = headerCount(readFile(run->workdir / "data" / "platycodon.ply"), "element vertex");
  EXPECT_GT(presetVertices, 0);
  EXPECT_EQ(headerCount(saved, "element vertex"), presetVertices) << "one vertex per attribute index of the mesh";
}

// Ticks "use custom" in the Mesh node's panel, types `file` as the path and presses "Load"; `before` is
// the screen as it was before. Fails the test when the panel's controls are not found.
void loadCustomPath(const std::string& display, Rect params, const fs::path& file, Image& before) {
  auto shot =
      screenshotUntil(display, 10s, [&](const Image& s) { return findFirstWord(s, "custom", params).has_value(); });
  ASSERT_TRUE(shot);
  const std::optional<Rect> custom = findFirstWord(*shot, "custom", params);
  ASSERT_TRUE(custom) << "no \"use custom\" checkbox in the Mesh node's panel";
  const std::optional<Rect> path = findFirstWord(*shot, "path", params);
  ASSERT_TRUE(path) << "no \"path\" field in the Mesh node's panel";
  before = *shot;

  clickAt(display, custom->centerX(), custom->centerY());
  std::this_thread::sleep_for(1s);
  // The text field ends just left of its label.
  clickAt(display, path->x0 - 40, path->centerY());
  std::this_thread::sleep_for(1s);
  typeAndWaitUntilSettled(display, file.string(), params);
  shot = testsupport::screenshot(display);
  ASSERT_TRUE(shot);
  const std::optional<Rect> load = findFirstWord(*shot, "Load", params);
  ASSERT_TRUE(load) << "no \"Load\" button in the Mesh node's panel";
  clickAt(display, load->centerX(), load->centerY());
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

  Image preset;
  loadCustomPath(display, params, file, preset);
  ASSERT_FALSE(HasFatalFailure());

  auto shot =
      screenshotUntil(display, 10s, [&](const Image& s) { return findFirstWord(s, "computed", params).has_value(); });
  ASSERT_TRUE(shot);
  EXPECT_TRUE(findFirstWord(*shot, "Successfully", params)) << run->program->diagnosis();
  EXPECT_TRUE(findFirstWord(*shot, "computed", params)) << "the status does not say that normals were computed";
  EXPECT_TRUE(petalShown(*shot, view)) << "nothing drawn in the 3D view after loading";
  EXPECT_GT(differingPixels(preset, *shot, view), 1000) << "the 3D view still shows the preset";

  // Another mesh is an edit of the project: closing asks.
  runCommand("wmctrl -c Orvessa", display);
  ASSERT_EQ(answerCloseQuestion(display, *regions, "Discard"), "");
  ASSERT_TRUE(run->program->waitForExit(30s));
  const std::string out = run->program->output();
  const std::size_t first = out.find("MSH_PLY: No errors.");
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_NE(out.find("MSH_PLY: No errors.", first + 1), std::string::npos) << "the custom file did not load:\n" << out;
}

// A flat n x n grid in the y-z plane facing +x, as ASCII PLY: the slowest encoding to parse, so that a
// million vertices take long enough to orbit during the load.
void writeAsciiGrid(const fs::path& file, int n) {
  std::ofstream out(file, std::ios::binary);
  const long cells = long(n - 1) * (n - 1);
  out << "ply\nformat ascii 1.0\nelement vertex " << long(n) * n
      << "\nproperty float x\nproperty float y\nproperty float z\nproperty float nx\nproperty float ny\n"
         "property float nz\nelement face "
      << 2 * cells << "\nproperty list uchar uint vertex_indices\nend_header\n";
  char line[128];
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const int length =
          std::snprintf(line, sizeof line, "0 %f %f 1 0 0\n", 2.0 * i / (n - 1) - 1.0, 2.0 * j / (n - 1) - 1.0);
      out.write(line, length);
    }
  }
  for (long j = 0; j + 1 < n; ++j) {
    for (long i = 0; i + 1 < n; ++i) {
      const long a = j * n + i;
      const int length =
          std::snprintf(line, sizeof line, "3 %ld %ld %ld\n3 %ld %ld %ld\n", a, a + 1, a + n, a + n, a + 1, a + n + 1);
      out.write(line, length);
    }
  }
}

// A million-vertex petal typed as the custom path loads in the background: the panel shows the load's
// progress and "Cancel", the view still shows (and orbits) the previous petal meanwhile, and the new one
// replaces it at the end.
TEST(Program, AMillionVertexFileLoadsInTheBackgroundWhileTheViewStillOrbits) {
  std::unique_ptr<ProgramRun> run = startProgram(/*withIcon=*/true);
  ASSERT_TRUE(run->window) << run->failure;
  const std::string& display = run->session->display();
  const std::optional<Regions> regions = maximisedRegions(display, *run->window);
  ASSERT_TRUE(regions) << "the window was not maximised";
  const std::optional<testsupport::WindowGeometry> g = waitMaximised(display, *run->window);
  ASSERT_TRUE(g);
  const Rect view = regions->view;
  const Rect params = regions->params;
  const fs::path file = run->workdir / "million.ply";
  writeAsciiGrid(file, 1000);

  Image preset;
  loadCustomPath(display, params, file, preset);
  ASSERT_FALSE(HasFatalFailure());

  // The drag starts as soon as "Load" is clicked, so that even a fast machine is still loading when it
  // ends.
  orbitAcrossTheView(display, *g);
  const auto orbited = testsupport::screenshot(display);
  ASSERT_TRUE(orbited);
  ASSERT_TRUE(findFirstWord(*orbited, "Cancel", params))
      << "no progress with \"Cancel\" during the load, or the load ended before the orbit could be seen";
  EXPECT_GT(differingPixels(preset, *orbited, view), 100) << "the view did not follow the orbit during the load";

  const auto shot = screenshotUntil(
      display, 60s, [&](const Image& s) { return findFirstWord(s, "Successfully", params).has_value(); });
  ASSERT_TRUE(shot && findFirstWord(*shot, "Successfully", params)) << run->program->diagnosis();
  EXPECT_FALSE(findFirstWord(*shot, "Cancel", params));
  EXPECT_TRUE(petalShown(*shot, view)) << "nothing drawn in the 3D view after loading";
  EXPECT_GT(differingPixels(*orbited, *shot, view), 1000) << "the 3D view still shows the preset";

  runCommand("wmctrl -c Orvessa", display);
  ASSERT_EQ(answerCloseQuestion(display, *regions, "Discard"), "");
  ASSERT_TRUE(run->program->waitForExit(30s));
}

// Files no mesh can come from, typed as the custom path one after another in one program run: each
// shows "Could not load." with a detail that names the file and says what is wrong, at once (a device
// without an end or a pipe without a writer must not hang the "Load" button), and the petal stays.
TEST(Program, MalformedCustomPathsFailAtOnceWithADetailAndKeepThePetal) {
  std::unique_ptr<ProgramRun> run = startProgram(/*withIcon=*/true);
  ASSERT_TRUE(run->window) << run->failure;
  const std::string& display = run->session->display();
  const std::optional<Regions> regions = maximisedRegions(display, *run->window);
  ASSERT_TRUE(regions) << "the window was not maximised";
  const auto& [view, nodes, params] = *regions;

  const fs::path folder = run->workdir / "afolder";
  fs::create_directory(folder);
  std::ofstream(run->workdir / "empty.ply").close();
  std::string noise(4096, '\0');
  std::minstd_rand random(13u);
  for (std::size_t i = 1; i < noise.size(); ++i) {
    noise[i] = static_cast<char>(random() % 256);
  }
  std::ofstream(run->workdir / "random.ply", std::ios::binary) << noise;  // a zero byte first: never "ply"
  testsupport::PlyBuilder huge = testsupport::gridPly(2, 0, 0, false);
  std::string hugeBytes = huge.bytes("binary_little_endian");
  hugeBytes.replace(hugeBytes.find("element vertex 9"), 16, "element vertex 4000000000");
  std::ofstream(run->workdir / "huge.ply", std::ios::binary) << hugeBytes;
  const fs::path pipe = run->workdir / "pipe.ply";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

  const struct {
    std::string path;
    const char* name;    // how the detail names the file
    const char* reason;  // a word of what it says is wrong
  } cases[] = {
      {folder.string(), "afolder:", "folder"},
      {(run->workdir / "empty.ply").string(), "empty.ply:", "empty"},
      {(run->workdir / "random.ply").string(), "random.ply:", "first"},
      {(run->workdir / "huge.ply").string(), "huge.ply:", "vertex:"},
      {"/dev/zero", "zero:", "regular"},
      {pipe.string(), "pipe.ply:", "regular"},
  };

  std::optional<Image> shot =
      screenshotUntil(display, 10s, [&](const Image& s) { return findFirstWord(s, "Load", params).has_value(); });
  ASSERT_TRUE(shot);
  const std::optional<Rect> custom = findFirstWord(*shot, "custom", params);
  const std::optional<Rect> path = findFirstWord(*shot, "path", params);
  const std::optional<Rect> load = findFirstWord(*shot, "Load", params);
  ASSERT_TRUE(custom && path && load) << "no \"use custom\", \"path\" or \"Load\" in the Mesh node's panel";
  ASSERT_TRUE(petalShown(*shot, view)) << "no petal before the first load";
  const Image petal = *shot;

  for (const auto& row : cases) {
    SCOPED_TRACE(row.path);
    // A failed load clears "use custom": tick it again, then replace the path's text.
    clickAt(display, custom->centerX(), custom->centerY());
    std::this_thread::sleep_for(300ms);
    clickAt(display, path->x0 - 40, path->centerY());
    runCommand("xdotool key --delay 30 ctrl+a", display);
    typeAndWaitUntilSettled(display, row.path, params);
    clickAt(display, load->centerX(), load->centerY());
    const auto failed = [&](const Image& s) {
      return findFirstWord(s, "Could", params).has_value() && findFirstWord(s, row.name, params).has_value();
    };
    shot = screenshotUntil(display, 2s, failed);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(failed(*shot)) << "no \"Could not load.\" naming " << row.name << "; " << run->program->diagnosis();
    EXPECT_TRUE(findFirstWord(*shot, row.reason, params)) << "the detail does not say \"" << row.reason << "\"";
    EXPECT_LT(differingPixels(petal, *shot, view), 100) << "the petal in the 3D view changed";
  }

  runCommand("wmctrl -c Orvessa", display);
  ASSERT_TRUE(run->program->waitForExit(30s)) << run->program->diagnosis();
  const std::string out = run->program->output();
  EXPECT_NE(out.find("pipe.ply: not a regular file"), std::string::npos) << out;
}

// Idle means asleep: no input and nothing playing costs (almost) no CPU, yet the program answers input
// and a close request at once. CPU time is measured, not wall time: the bound says the loop does not
// spin, whatever the machine's load.
TEST(Program, IdleItUsesAlmostNoCpuYetADragStillOrbitsAndAskedToCloseItEndsAtOnce) {
  std::unique_ptr<ProgramRun> run = startProgram(/*withIcon=*/true);
  ASSERT_TRUE(run->window) << run->failure;
  const std::string& display = run->session->display();
  Program& program = *run->program;
  auto g = waitMaximised(display, *run->window);
  ASSERT_TRUE(g) << "the window was not maximised";
  // Start-up settles: the first load's status text leaves the Mesh panel five seconds after the load.
  std::this_thread::sleep_for(4s);

  const std::optional<double> before = cpuSeconds(program.pid());
  std::this_thread::sleep_for(5s);
  const std::optional<double> after = cpuSeconds(program.pid());
  ASSERT_TRUE(before && after) << program.diagnosis();
  // 5 % of a core, where a loop drawing every pass used a whole one.
  EXPECT_LT(*after - *before, 0.25) << "the idle program used " << *after - *before << " s of CPU in 5 s";

  const Rect view{g->x + 4, g->y + 4, g->x + int(0.8 * g->width) - 4, g->y + int(0.5 * g->height)};
  const auto still = testsupport::screenshot(display);
  ASSERT_TRUE(still);
  orbitAcrossTheView(display, *g);
  std::this_thread::sleep_for(1500ms);
  const auto orbited = testsupport::screenshot(display);
  ASSERT_TRUE(orbited);
  EXPECT_GT(differingPixels(*still, *orbited, view), 100) << "a drag did not orbit the sleeping view";

  std::this_thread::sleep_for(2s);
  runCommand("wmctrl -c Orvessa", display);
  const std::optional<int> code = program.waitForExit(5s);
  ASSERT_TRUE(code) << "the idle program did not end within 5 s of the close request";
  EXPECT_EQ(*code, 0);
}

// Veins from the everyday roots: Gray-Scott values accept the vertices of a random selection, which
// feed "Venation"; Play grows veins that appear in the 3D view.
TEST(Program, VenationGrowsVeinsInTheViewFromRandomRoots) {
  std::unique_ptr<ProgramRun> run = startProgram(/*withIcon=*/true);
  ASSERT_TRUE(run->window) << run->failure;
  const std::string& display = run->session->display();
  const std::optional<Regions> regions = maximisedRegions(display, *run->window);
  ASSERT_TRUE(regions) << "the window was not maximised";
  const auto& [view, nodes, params] = *regions;

  // The values link first, before the Venation node's mesh link runs across the selection's pins.
  ASSERT_EQ(chooseFromMenu(display, nodes, "Reaction-Diffusion", "Gray-Scott"), "");
  ASSERT_EQ(chooseFromMenu(display, nodes, "Selection", "Random selection"), "");
  auto shot = screenshotUntil(
      display, 10s, [&](const Image& s) { return findFirstWord(s, "acceptance probability", nodes).has_value(); });
  ASSERT_TRUE(shot);
  const std::vector<Rect> concentrations = findWord(*shot, "u concentrations", nodes);
  ASSERT_FALSE(concentrations.empty()) << "the reaction-diffusion node's u output";
  const std::optional<Rect> acceptance = findFirstWord(*shot, "acceptance probability", nodes);
  ASSERT_TRUE(acceptance) << "the random selection's input";
  const Rect& uOutput = concentrations.back();
  dragBetween(display, uOutput.centerX(), uOutput.centerY(), acceptance->centerX(), acceptance->centerY());

  // The item shares its word with the menu's title: the item is the second place from the top.
  const std::optional<Rect> menu = findFirstWord(*shot, "Venation", nodes);
  ASSERT_TRUE(menu) << "no menu \"Venation\" in the Nodes window";
  clickAt(display, menu->centerX(), menu->centerY());
  shot = screenshotUntil(display, 10s, [&](const Image& s) { return findWord(s, "Venation", nodes).size() >= 3; });
  ASSERT_TRUE(shot);
  const std::vector<Rect> places = findWord(*shot, "Venation", nodes);
  ASSERT_GE(places.size(), 3u) << "the menu shows \"Venation\" and \"Venation imprint\"";
  clickAt(display, places[1].centerX(), places[1].centerY());
  shot = screenshotUntil(display, 10s,
                         [&](const Image& s) { return findFirstWord(s, "root vertices", nodes).has_value(); });
  ASSERT_TRUE(shot);
  const std::optional<Rect> selection = findFirstWord(*shot, "vertex selection", nodes);
  const std::optional<Rect> roots = findFirstWord(*shot, "root vertices", nodes);
  ASSERT_TRUE(selection && roots) << "the selection's output or the venation's roots";
  dragBetween(display, selection->centerX(), selection->centerY(), roots->centerX(), roots->centerY());

  // The Venation node, the end of the last link, is selected: its panel offers Play.
  shot = screenshotUntil(display, 10s, [&](const Image& s) { return findFirstWord(s, "Play", params).has_value(); });
  ASSERT_TRUE(shot);
  const std::optional<Rect> play = findFirstWord(*shot, "Play", params);
  ASSERT_TRUE(play) << "the Venation panel shows no Play button";
  const Image before = *shot;
  clickAt(display, play->centerX(), play->centerY());
  shot = screenshotUntil(display, 20s, [&](const Image& s) { return differingPixels(before, s, view) > 300; });
  ASSERT_TRUE(shot);
  EXPECT_GT(differingPixels(before, *shot, view), 300) << "no veins appeared in the view";
}

// Painting on the petal with the Paint node selected, and what must not paint.
TEST(Program, PaintNodePaintsWithLeftDragsOnlyWhileSelected) {
  std::unique_ptr<ProgramRun> run = startProgram(/*withIcon=*/true);
  ASSERT_TRUE(run->window) << run->failure;
  const std::string& display = run->session->display();
  const std::optional<Regions> regions = maximisedRegions(display, *run->window);
  ASSERT_TRUE(regions) << "the window was not maximised";
  const Rect view = regions->view, nodes = regions->nodes;

  // Menu and item share the word "Paint": the item drops below the title.
  auto shot = testsupport::screenshot(display);
  ASSERT_TRUE(shot);
  const std::optional<Rect> menu = findFirstWord(*shot, "Paint", nodes);
  ASSERT_TRUE(menu) << "no menu \"Paint\" in the Nodes window";
  clickAt(display, menu->centerX(), menu->centerY());
  shot = screenshotUntil(display, 10s, [&](const Image& s) { return findWord(s, "Paint", nodes).size() >= 2; });
  ASSERT_TRUE(shot);
  const std::optional<Rect> item = lowestWord(*shot, "Paint", nodes);
  ASSERT_TRUE(item && item->y0 > menu->y0) << "the Paint menu did not open";
  clickAt(display, item->centerX(), item->centerY());
  std::this_thread::sleep_for(2s);
  shot = testsupport::screenshot(display);
  ASSERT_TRUE(shot);
  ASSERT_EQ(redPixels(*shot, view), 0) << "fresh weights are all 0";

  // A press and release without movement.
  runCommand("xdotool mousemove " + std::to_string(view.centerX()) + " " + std::to_string(view.centerY()), display);
  std::this_thread::sleep_for(300ms);
  runCommand("xdotool mousedown 1", display);
  std::this_thread::sleep_for(500ms);
  runCommand("xdotool mouseup 1", display);
  std::this_thread::sleep_for(800ms);
  const auto beforeRotation = testsupport::screenshot(display);
  ASSERT_TRUE(beforeRotation);
  EXPECT_EQ(redPixels(*beforeRotation, view), 0) << "a press without movement painted";
  const std::optional<Rect> petal = petalBounds(*beforeRotation, view);
  ASSERT_TRUE(petal) << "no petal in the view";

  // A short middle drag rotates the view and paints nothing.
  Rect nudge{petal->centerX() - 40, petal->y0, petal->centerX() + 40, petal->y1};
  dragAcross(display, 2, nudge);
  shot = testsupport::screenshot(display);
  ASSERT_TRUE(shot);
  EXPECT_GT(differingPixels(*beforeRotation, *shot, view), 100) << "the middle drag did not rotate the view";
  EXPECT_EQ(redPixels(*shot, view), 0) << "a middle drag painted";

  // A left drag across the petal raises the weights under the stroke.
  const std::optional<Rect> rotated = petalBounds(*shot, view);
  ASSERT_TRUE(rotated);
  dragAcross(display, 1, *rotated);
  const auto painted = testsupport::screenshot(display);
  ASSERT_TRUE(painted);
  const int red = redPixels(*painted, view);
  EXPECT_GT(red, 20) << "a left drag across the petal painted nothing visible";

  // Another node selected: drags do not paint; selecting Paint again shows the same weights.
  const std::optional<Rect> mesh = findFirstWord(*painted, "Mesh", nodes);
  const std::optional<Rect> paintTitle = lowestWord(*painted, "Paint", nodes);
  ASSERT_TRUE(mesh && paintTitle) << "the Mesh or Paint node is not in the editor";
  clickAt(display, mesh->centerX(), mesh->centerY());
  std::this_thread::sleep_for(1s);
  Rect lower{rotated->x0, rotated->centerY(), rotated->x1, rotated->y1};
  dragAcross(display, 1, lower);
  clickAt(display, paintTitle->centerX(), paintTitle->centerY());
  shot = screenshotUntil(display, 10s, [&](const Image& s) { return redPixels(s, view) > 0; });
  ASSERT_TRUE(shot);
  EXPECT_EQ(redPixels(*shot, view), red) << "the weights changed while another node was selected";
}

// The same road ending in a colour texture: a PNG of the default size with the pattern over the petal's
// texture coordinates and a transparent background around it.
TEST(Program, TheTypicalRoadSavesAColourTextureAsPng) {
  std::unique_ptr<ProgramRun> run = startProgram(/*withIcon=*/true);
  ASSERT_TRUE(run->window) << run->failure;
  const std::string& display = run->session->display();
  const std::optional<Regions> regions = maximisedRegions(display, *run->window);
  ASSERT_TRUE(regions) << "the window was not maximised";
  saveThroughTheRoad(display, *regions, "Color texture", "pattern");
  ASSERT_FALSE(HasFatalFailure());

  const fs::path file = run->workdir / "pattern.png";
  const std::optional<TextureCoverage> texture = readTextureCoverage(file);
  ASSERT_TRUE(texture) << "no PNG at " << file;
  EXPECT_EQ(texture->width, 512u);
  EXPECT_EQ(texture->height, 512u);
  EXPECT_GT(texture->opaque, texture->width * texture->height / 20) << "the petal covers little of its texture";
  EXPECT_GT(texture->clear, 0u) << "no background around the petal's islands";
  EXPECT_EQ(texture->opaque + texture->clear, static_cast<std::size_t>(texture->width) * texture->height)
      << "pixels are either covered or background";
  EXPECT_NE(run->program->output().find("Buffer map status: "), std::string::npos);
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

  ASSERT_EQ(chooseFromMenu(display, nodes, "Reaction-Diffusion", "Gray-Scott"), "");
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

// A run killed after an edit (SIGKILL: no chance to save or ask) leaves a recovery copy beside its
// project within a minute; started again with the project, the program offers it, and "Restore" brings
// the edit back, still unsaved.
TEST(Program, AKilledRunsEditIsOfferedBackAtTheNextStart) {
  std::unique_ptr<ProgramRun> run = startProgram(/*withIcon=*/true);
  ASSERT_TRUE(run->window) << run->failure;
  const std::string& display = run->session->display();
  const std::optional<Regions> regions = maximisedRegions(display, *run->window);
  ASSERT_TRUE(regions) << "the window was not maximised";
  runCommand("xdotool key ctrl+s", display);
  std::this_thread::sleep_for(1s);
  runCommand("xdotool type --delay 40 petal", display);
  std::this_thread::sleep_for(500ms);
  runCommand("xdotool key Return", display);
  ASSERT_TRUE(testsupport::findWindow(display, "Orvessa - petal.orvessa", 10)) << run->program->diagnosis();

  ASSERT_EQ(chooseFromMenu(display, regions->nodes, "Reaction-Diffusion", "Gray-Scott"), "");
  ASSERT_TRUE(testsupport::findWindow(display, "Orvessa - petal.orvessa \\*", 10));
  const std::filesystem::path copy = run->workdir / "petal.orvessa.recovery";
  const auto deadline = std::chrono::steady_clock::now() + 90s;
  while (!std::filesystem::exists(copy) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1s);
  }
  ASSERT_TRUE(std::filesystem::exists(copy)) << "no recovery copy after a minute and a half";
  kill(run->program->pid(), SIGKILL);
  ASSERT_TRUE(run->program->waitForExit(10s));

  std::unique_ptr<ProgramRun> again = startProgram(/*withIcon=*/true, (run->workdir / "petal.orvessa").string());
  ASSERT_TRUE(again->window) << again->failure;
  const std::string& display2 = again->session->display();
  const std::optional<Regions> regions2 = maximisedRegions(display2, *again->window);
  ASSERT_TRUE(regions2);
  const Rect window{regions2->view.x0, regions2->view.y0, regions2->params.x1, regions2->nodes.y1};
  const std::optional<Image> offered =
      screenshotUntil(display2, 10s, [&](const Image& s) { return findFirstWord(s, "Restore", window).has_value(); });
  ASSERT_TRUE(offered && findFirstWord(*offered, "Restore", window)) << "the recovery copy is not offered";
  EXPECT_FALSE(findFirstWord(*offered, "Gray-Scott", regions2->nodes)) << "restored before the answer";
  const Rect restore = *findFirstWord(*offered, "Restore", window);
  clickAt(display2, restore.centerX(), restore.centerY());
  const std::optional<Image> restored = screenshotUntil(
      display2, 10s, [&](const Image& s) { return findFirstWord(s, "Gray-Scott", regions2->nodes).has_value(); });
  ASSERT_TRUE(restored && findFirstWord(*restored, "Gray-Scott", regions2->nodes)) << "the edit did not come back";
  EXPECT_TRUE(testsupport::findWindow(display2, "Orvessa - petal.orvessa \\*", 10)) << "restored work shows as saved";
}

}  // namespace
