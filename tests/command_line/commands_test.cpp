// The commands in process: help and version, the usage errors, every kind of bad input (its exit code,
// its message, nothing written), and runs that repeat exactly and follow the seed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "command_line/commands.h"
#include "support/pattern_project.h"

namespace {

using namespace testsupport;

// Exit code and both captured streams of one command.
struct Outcome {
  int code;
  std::string out;
  std::string err;
};

// Calls runCommand in process with string streams, so output and errors can be checked as text.
Outcome command(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = runCommand(args, out, err, CommandEnvironment{ORVESSA_PROGRAM, {}});
  return {code, out.str(), err.str()};
}

TEST(Commands, HelpAndVersionPrintAndSucceed) {
  struct Case {
    std::vector<std::string> args;
    const char* printed;
  };
  const Case cases[] = {
      {{"--help"}, "orvessa run PROJECT"},
      {{"-h"}, "orvessa run PROJECT"},
      {{"help"}, "orvessa --version"},
      {{"help", "run"}, "Exit codes:"},
      {{"help", "sweep"}, "A sweep started again skips"},
      {{"help", "collect"}, "index.csv"},
      {{"--version"}, "orvessa 0."},
  };
  // Each must exit with kExitOk, print its text on the output stream and leave the error stream
  // empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const Outcome outcome = command(c.args);
    EXPECT_EQ(outcome.code, kExitOk);
    EXPECT_NE(outcome.out.find(c.printed), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.err, "");
  }
}

// A project file name alone, or no arguments at all, is not a command; a known command or an
// unknown option is, so the latter ends in a usage error rather than in the window.
TEST(Commands, OnlyCommandsAndOptionsLeaveTheWindowOut) {
  EXPECT_TRUE(isCommand(std::vector<std::string>{"run", "p.orvessa"}));
  EXPECT_TRUE(isCommand(std::vector<std::string>{"--frobnicate"}));
  EXPECT_FALSE(isCommand(std::vector<std::string>{"garden.orvessa"}));
  EXPECT_FALSE(isCommand(std::vector<std::string>{}));
}

class RunCommand : public ::testing::Test {
 protected:
  testing_support::TempFolder folder;
};

TEST_F(RunCommand, BadInputSaysWhatIsWrongWithItsOwnCodeAndWritesNothing) {
  // A linked project, and a second one in its own folder saved with both flags false, which the
  // run refuses because Colored mesh has an input without a link.
  const std::string project = savePattern(folder.path).string();
  const std::string unlinked = (folder.path / "unlinked").string();
  std::filesystem::create_directories(unlinked);
  const std::string unlinkedProject = savePattern(unlinked, false, false).string();
  const std::string out = (folder.path / "out").string();
  // A regular file, so using its path as --out cannot yield a folder.
  std::ofstream(folder.path / "a_file") << "not a folder";
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {{"frobnicate"}, kExitUsage, "unknown command or option \"frobnicate\""},
      {{"help", "frobnicate"}, kExitUsage, "help knows no command \"frobnicate\""},
      {{"run"}, kExitUsage, "run needs a project file"},
      {{"sweep", "s.json"}, kExitUsage, "sweep needs a sweep file and --out DIR"},
      {{"sweep", "s.json", "--out", out, "--jobs", "0"}, kExitUsage, "--jobs takes a whole number of at least 1"},
      {{"collect"}, kExitUsage, "collect takes one folder"},
      {{"run", project, "--iterations", "0"}, kExitUsage, "--iterations takes a whole number of at least 1"},
      {{"run", project, "--out"}, kExitUsage, "--out needs a value"},
      {{"run", project, "--fast"}, kExitUsage, "run has no option --fast"},
      {{"run", project, project}, kExitUsage, "run takes one project"},
      {{"run", (folder.path / "missing.orvessa").string()}, kExitProject, "missing.orvessa"},
      {{"run", unlinkedProject, "--out", out}, kExitProject, "Colored mesh has an input without a link"},
      {{"run", project, "--set", "Grey-Scott.feed=0.05"}, kExitParameter, "no node titled \"Grey-Scott\""},
      {{"run", project, "--set", "#9.feed=0.05"}, kExitParameter, "the project has no node #9"},
      {{"run", project, "--set", "Gray-Scott.food=0.05"}, kExitParameter, "Gray-Scott has no parameter \"food\""},
      {{"run", project, "--set", "Gray-Scott.feed=0.5"}, kExitParameter, "\"feed\" lies between"},
      {{"run", project, "--set", "Gray-Scott.seed=one"}, kExitParameter, "takes a whole number, not \"one\""},
      {{"run", project, "--set", "Gray-Scott.stop after:=yes"}, kExitParameter, "takes true or false"},
      {{"run", project, "--set", "feed=0.05"}, kExitParameter, "--set takes NODE.PARAM=VALUE"},
      {{"run", project, "--out", (folder.path / "a_file").string()}, kExitOutputFolder, "cannot create the output"},
  };
  // Each case must fail with its own exit code and a message naming the problem, print nothing on
  // the output stream, and leave the folder's entries as they were, so nothing is created before
  // the input is checked.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const std::set<std::string> before = folder.entries();
    const Outcome outcome = command(c.args);
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(folder.entries(), before) << "nothing written";
  }
}

TEST_F(RunCommand, TheSameProjectGivesTheSameFileAndAnotherSeedAnotherOne) {
  const std::string project = savePattern(folder.path).string();
  // Runs the saved project for 60 iterations into its own folder, checks the JSON report and
  // returns the mesh bytes.
  const auto run = [&](const std::string& out, std::vector<std::string> extra) {
    std::vector<std::string> args{"run", project, "--iterations", "60", "--out", (folder.path / out).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const Outcome outcome = command(args);
    EXPECT_EQ(outcome.code, kExitOk) << outcome.err;
    const nlohmann::json report = nlohmann::json::parse(outcome.out);
    EXPECT_EQ(report["iterations"]["gray_scott"], 60);
    EXPECT_EQ(report["files"], nlohmann::json::array({(folder.path / out / "colored_mesh.ply").string()}));
    return readFile(folder.path / out / "colored_mesh.ply");
  };
  // Compared whole but reported briefly: the files are large.
  const std::string first = run("first", {});
  EXPECT_FALSE(first.empty());
  // Identical arguments must give identical bytes; changing the seed or the feed must not.
  EXPECT_TRUE(run("again", {}) == first);
  EXPECT_FALSE(run("seeded", {"--set", "Gray-Scott.seed=12345"}) == first);
  // #1 names the Gray-Scott node by its number instead of its title, as the refused #9 does above.
  EXPECT_FALSE(run("fed", {"--set", "#1.feed=0.03"}) == first) << "the Gray-Scott node by its number";
}

}  // namespace
