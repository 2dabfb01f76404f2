// "orvessa run" and the window give the same file: a project is played in the window until its "stop
// after:" count and saved from its "Colored mesh" node, then run without a window; the files are equal
// byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/program_screen.h"
#include "support/program_session.h"
#include "support/screen_text.h"
#include "support/spaced_pattern_project.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace programtest;
using testsupport::clickAt;
using testsupport::findFirstWord;
using testsupport::screenshotUntil;

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(RunAndWindow, ARunWithoutAWindowSavesWhatTheWindowSaves) {
  testing_support::TempFolder folder;
  const fs::path projectFile = folder.path / "petal.orvessa";
  const fs::path fromWindow = folder.path / "window.ply";
  std::ofstream(projectFile) << testsupport::spacedPatternProject("Platycodon", 400, fromWindow);

  std::unique_ptr<testsupport::ProgramRun> run = startProgram(/*withIcon=*/true, projectFile.string());
  ASSERT_TRUE(run->window) << run->failure;
  const std::string& display = run->session->display();
  const std::optional<Regions> regions = maximisedRegions(display, *run->window);
  ASSERT_TRUE(regions) << "the window was not maximised";
  const auto& [view, nodes, params] = *regions;

  // Select Gray-Scott by its title and play it; it stops by itself after its count.
  auto shot =
      screenshotUntil(display, 15s, [&](const Image& s) { return findFirstWord(s, "Gray-Scott", nodes).has_value(); });
  ASSERT_TRUE(shot);
  const std::optional<testsupport::ScreenRect> grayScott = findFirstWord(*shot, "Gray-Scott", nodes);
  ASSERT_TRUE(grayScott) << "no Gray-Scott node";
  clickAt(display, grayScott->centerX(), grayScott->centerY());
  shot = screenshotUntil(display, 10s, [&](const Image& s) { return findFirstWord(s, "Play", params).has_value(); });
  ASSERT_TRUE(shot);
  const std::optional<testsupport::ScreenRect> play = findFirstWord(*shot, "Play", params);
  ASSERT_TRUE(play) << "no Play button in the Gray-Scott panel";
  clickAt(display, play->centerX(), play->centerY());
  shot = screenshotUntil(display, 10s, [&](const Image& s) { return findFirstWord(s, "Stop", params).has_value(); });
  shot = screenshotUntil(display, 60s, [&](const Image& s) { return findFirstWord(s, "Play", params).has_value(); });
  ASSERT_TRUE(shot && findFirstWord(*shot, "Play", params)) << "the run did not stop after its count";

  // Select the output and save.
  const std::optional<testsupport::ScreenRect> output = findFirstWord(*shot, "Colored", nodes);
  ASSERT_TRUE(output) << "no Colored mesh node";
  clickAt(display, output->centerX(), output->centerY());
  shot = screenshotUntil(display, 10s, [&](const Image& s) { return findFirstWord(s, "Save", params).has_value(); });
  ASSERT_TRUE(shot);
  const std::optional<testsupport::ScreenRect> save = findFirstWord(*shot, "Save", params);
  ASSERT_TRUE(save) << "no Save button in the output's panel";
  clickAt(display, save->centerX(), save->centerY());
  shot = screenshotUntil(display, 10s,
                         [&](const Image& s) { return findFirstWord(s, "successful.", params).has_value(); });
  ASSERT_TRUE(shot && findFirstWord(*shot, "successful.", params)) << "no \"Save successful.\"";

  // The same project without a window: its "stop after:" count, its output into a folder.
  const std::string line = "env -u DISPLAY '" ORVESSA_PROGRAM "' run '" + projectFile.string() + "' --out '" +
                           (folder.path / "run").string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(line.c_str()), 0) << line;
  const std::string windowBytes = readBytes(fromWindow);
  ASSERT_FALSE(windowBytes.empty()) << "the window saved nothing";
  EXPECT_TRUE(windowBytes == readBytes(folder.path / "run" / "colored_mesh.ply"))
      << "the run's file differs from the window's";
}

}  // namespace
