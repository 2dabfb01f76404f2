// The real program's commands, started without a display: help and version, and a run that renders its
// texture offscreen and keeps its standard output to the one line of its report.
#include <gtest/gtest.h>

#include <lodepng.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "support/pattern_project.h"

namespace {

using namespace testsupport;

struct Finished {
  int code;
  std::string out;
  std::string err;
};

// Runs the program with `args` (a shell word list) in `folder`, without a display.
Finished program(const std::filesystem::path& folder, const std::string& args) {
  // Standard error goes to a file in the folder and is removed after reading, so it never stays
  // among the run's outputs; standard output comes through the pipe.
  const std::filesystem::path err = folder / "stderr.txt";
  // Unsetting both display variables shows the commands need no display.
  const std::string line = "cd '" + folder.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" ORVESSA_PROGRAM "' " +
                           args + " 2>'" + err.string() + "'";
  FILE* pipe = popen(line.c_str(), "r");
  std::string out;
  char buffer[4096];
  // Reads in 4096-byte blocks until fread returns 0 at the end of the stream; a failed popen skips
  // the loop.
  for (std::size_t read; pipe && (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    out.append(buffer, read);
  }
  // pclose gives a wait status; a run ended by a signal, or a pipe that never opened, reports -1
  // instead of an exit code.
  const int status = pipe ? pclose(pipe) : -1;
  std::string errText = readFile(err);
  std::filesystem::remove(err);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, errText};
}

TEST(ProgramCommands, HelpAndVersionNeedNoDisplay) {
  testing_support::TempFolder folder;
  for (const char* args : {"--help", "-h", "help run", "--version"}) {
    SCOPED_TRACE(args);
    const Finished finished = program(folder.path, args);
    EXPECT_EQ(finished.code, 0) << finished.err;
    EXPECT_NE(finished.out.find("orvessa"), std::string::npos);
  }
  // An unknown option ends with exit code 2.
  EXPECT_EQ(program(folder.path, "--no-such-option").code, 2);
}

TEST(ProgramCommands, ARunWritesTheMeshAndATextureRenderedOffscreenAndReportsOnOneLine) {
  testing_support::TempFolder folder;
  // Saved with true, the project also writes a texture beside the mesh, as the expected file list
  // shows.
  savePattern(folder.path, true);
  const Finished finished = program(folder.path, "run pattern.orvessa --iterations 40 --out out");
  ASSERT_EQ(finished.code, 0) << finished.err;
  // Exactly one newline: the JSON report is all that reaches standard output.
  ASSERT_EQ(std::count(finished.out.begin(), finished.out.end(), '\n'), 1) << finished.out;
  const nlohmann::json report = nlohmann::json::parse(finished.out);
  EXPECT_EQ(report["files"], nlohmann::json::array({"out/color_texture.png", "out/colored_mesh.ply"}));
  EXPECT_EQ(report["iterations"]["gray_scott"], 40);
  EXPECT_GT(report["seconds"].get<double>(), 0.0);
  unsigned char* pixels = nullptr;
  unsigned width = 0, height = 0;
  // Decoding checks that the texture is a readable 512 by 512 PNG; the pixels themselves are not
  // examined and are freed at once.
  ASSERT_EQ(lodepng_decode32_file(&pixels, &width, &height, (folder.path / "out/color_texture.png").c_str()), 0u);
  std::free(pixels);
  EXPECT_EQ(width, 512u);
  EXPECT_EQ(height, 512u);
}

}  // namespace
