// Sweeps: the jobs a sweep file makes, the files that refuse to make any, a sweep that goes on after a
// job fails and records it, and a sweep started again that runs only what is left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <lodepng.h>
#include <nlohmann/json.hpp>

#include "command_line/commands.h"
#include "support/pattern_project.h"

namespace {

using namespace testsupport;
namespace fs = std::filesystem;

// The pictures of a contact sheet, row by row: whether each shows colour (a petal in the ramp's orange)
// or only greys (a job without a picture). Pictures are the solid squares on the white sheet; labels are
// thin text beneath them.
std::vector<std::vector<bool>> sheetPictures(const fs::path& png) {
  // Decoded as 8-bit RGB, three bytes per pixel.
  std::vector<unsigned char> pixels;
  unsigned width = 0, height = 0;
  EXPECT_EQ(lodepng::decode(pixels, width, height, png.string(), LCT_RGB), 0u) << png;
  // Points at the pixel's red byte; the index is widened to size_t before multiplying.
  auto at = [&](unsigned x, unsigned y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 3]; };
  auto paper = [&](unsigned x, unsigned y) { return at(x, y)[0] == 255 && at(x, y)[1] == 255 && at(x, y)[2] == 255; };
  // Starts of the runs of at least `least` non-white pixels along a line.
  auto runs = [&](unsigned count, unsigned least, auto pixel) {
    // pixel(i) is true on white paper; a white pixel, or the end at i == count, closes the run
    // since begin, which is kept as (start, length) if it has at least least pixels. E.g.
    // non-white pixels 10 to 109 followed by white at 110 give (10, 100).
    std::vector<std::pair<unsigned, unsigned>> found;
    for (unsigned i = 0, begin = 0; i <= count; ++i) {
      if (i == count || pixel(i)) {
        if (i - begin >= least) {
          found.emplace_back(begin, i - begin);
        }
        begin = i + 1;
      }
    }
    return found;
  };
  // Scans row by row for the first non-white pixel, the top-left corner of the first picture.
  unsigned x0 = 0, y0 = 0;
  while (y0 < height && paper(x0, y0)) {
    if (++x0 == width) {
      x0 = 0;
      ++y0;
    }
  }
  // An all-white sheet has no pictures.
  if (y0 == height) {
    return {};
  }
  // The first run of at least 32 non-white pixels on that row gives the picture side; the pictures
  // are taken as square.
  const auto first = runs(width, 32, [&](unsigned x) { return paper(x, y0); }).front();
  // Down the column through the middle of the first picture, runs of at least half a side are the
  // rows of pictures, as (top, height); the thin label text is shorter and drops out.
  const auto rows = runs(height, first.second / 2, [&](unsigned y) { return paper(x0 + first.second / 2, y); });
  std::vector<std::vector<bool>> pictures;
  for (const auto& [top, side] : rows) {
    pictures.emplace_back();
    // Across each row's middle line, runs of at least half the row height are its pictures, left
    // to right.
    for (const auto& [left, wide] :
         runs(width, side / 2, [&, top = top, side = side](unsigned x) { return paper(x, top + side / 2); })) {
      bool coloured = false;
      for (unsigned y = top; y < top + side; ++y) {
        for (unsigned x = left; x < left + wide; ++x) {
          // A grey has equal or nearly equal red and blue; the ramp's orange has red well above
          // blue, so a difference over 40 anywhere marks the picture coloured.
          coloured = coloured || std::abs(int(at(x, y)[0]) - int(at(x, y)[2])) > 40;
        }
      }
      pictures.back().push_back(coloured);
    }
  }
  return pictures;
}

// Each test gets its own folder holding pattern.orvessa, which the sweep files name.
class Sweep : public ::testing::Test {
 protected:
  void SetUp() override { savePattern(folder.path); }

  // Writes the sweep file into the test folder and returns its path.
  fs::path sweepFile(const std::string& text, const std::string& name = "sweep.json") {
    std::ofstream(folder.path / name) << text;
    return folder.path / name;
  }

  // Runs a command in process; out and err receive the captured streams only when given.
  int command(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr) {
    std::ostringstream outStream, errStream;
    const int code = runCommand(args, outStream, errStream, CommandEnvironment{ORVESSA_PROGRAM, {}});
    if (out != nullptr) {
      *out = outStream.str();
    }
    if (err != nullptr) {
      *err = errStream.str();
    }
    return code;
  }

  // The lines of the sweep's index.csv, header first.
  std::vector<std::string> indexLines(const fs::path& out) {
    std::istringstream lines(readFile(out / "index.csv"));
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) {
      all.push_back(line);
    }
    return all;
  }

  testing_support::TempFolder folder;
  // Two feeds times three kills make six jobs; the kill range from 0.055 to 0.065 with count 3
  // includes both ends, giving 0.055, 0.06 and 0.065.
  const std::string sixJobs =
      R"({"project": "pattern.orvessa", "iterations": 30,
          "vary": {"Gray-Scott.feed": [0.03, 0.04], "Gray-Scott.kill": {"from": 0.055, "to": 0.065, "count": 3}}})";
};

TEST_F(Sweep, RunsEveryCombinationFirstValueSlowestAndIndexesThem) {
  const fs::path out = folder.path / "out";
  std::string report;
  // --jobs 2 runs two jobs at once; the report must still count all six done.
  ASSERT_EQ(command({"sweep", sweepFile(sixJobs).string(), "--out", out.string(), "--jobs", "2"}, &report), kExitOk);
  const nlohmann::json summary = nlohmann::json::parse(report);
  EXPECT_EQ(summary["jobs"], 6);
  EXPECT_EQ(summary["done"], 6);
  const std::vector<std::string> index = indexLines(out);
  // The header plus one entry per job.
  ASSERT_EQ(index.size(), 7u);
  EXPECT_EQ(index[0], "job,Gray-Scott.feed,Gray-Scott.kill,status,files,seconds");
  // First value slowest: job = feed index × 3 + kill index, so job 1 is (0.03, 0.06) and job 5 is
  // (0.04, 0.065).
  EXPECT_TRUE(index[1].starts_with("0,0.03,0.055,done,job_0/colored_mesh.ply,")) << index[1];
  EXPECT_TRUE(index[2].starts_with("1,0.03,0.06,done,job_1/colored_mesh.ply,")) << index[2];
  EXPECT_TRUE(index[6].starts_with("5,0.04,0.065,done,job_5/colored_mesh.ply,")) << index[6];
  // A row of pictures per feed, one per kill, each the job's coloured petal.
  using Row = std::vector<bool>;
  // One row of the contact sheet per feed and one picture per kill, all coloured.
  EXPECT_EQ(sheetPictures(out / "contact_sheet.png"), (std::vector<Row>{{true, true, true}, {true, true, true}}));

  // Job 4 equals a run of the same values.
  ASSERT_EQ(
      command({"run", (folder.path / "pattern.orvessa").string(), "--iterations", "30", "--set", "Gray-Scott.feed=0.04",
               "--set", "Gray-Scott.kill=0.06", "--out", (folder.path / "alone").string()}),
      kExitOk);
  // Job 4 is (0.04, 0.06) by the same numbering, and its mesh must match a lone run with those
  // values byte for byte.
  EXPECT_TRUE(readFile(out / "job_4/colored_mesh.ply") == readFile(folder.path / "alone/colored_mesh.ply"));
}

TEST_F(Sweep, RangeStepsAreTheDecimalsTheyStandFor) {
  const fs::path out = folder.path / "out";
  // Step (0.063 − 0.057)/3 = 0.002 gives 0.057, 0.059, 0.061 and 0.063; one iteration keeps the
  // sweep quick.
  ASSERT_EQ(command({"sweep",
                     sweepFile(R"({"project": "pattern.orvessa", "iterations": 1,
                                   "vary": {"Gray-Scott.kill": {"from": 0.057, "to": 0.063, "count": 4}}})")
                         .string(),
                     "--out", out.string()}),
            kExitOk);
  const std::vector<std::string> index = indexLines(out);
  ASSERT_EQ(index.size(), 5u);
  for (int job = 0; job < 4; ++job) {
    // Builds e.g. 2,0.061,done, for job 2: the index must print the decimals themselves, not long
    // expansions of their binary values.
    const std::string start = std::to_string(job) + ",0.0" + std::to_string(57 + 2 * job) + ",done,";
    EXPECT_TRUE(index[job + 1].starts_with(start)) << index[job + 1];
  }
}

TEST_F(Sweep, AFailingJobIsRecordedAndTheOthersGoOnAndAGainRunsOnlyWhatIsLeft) {
  const fs::path out = folder.path / "out";
  // Job 2 cannot write its mesh: a folder has the file's name.
  fs::create_directories(out / "job_2/colored_mesh.ply");
  // The sweep still runs every job but exits with kExitRunFailed.
  EXPECT_EQ(command({"sweep", sweepFile(sixJobs).string(), "--out", out.string()}), kExitRunFailed);
  std::vector<std::string> index = indexLines(out);
  ASSERT_EQ(index.size(), 7u);
  // Entry 3 is job 2, entry 0 being the header.
  EXPECT_NE(index[3].find(",failed,"), std::string::npos) << index[3];
  for (std::size_t line : {1u, 2u, 4u, 5u, 6u}) {
    EXPECT_NE(index[line].find(",done,"), std::string::npos) << index[line];
  }
  // The failed job's failed.txt records the exit code of its run.
  EXPECT_NE(readFile(out / "job_2/failed.txt").find("exit code 6"), std::string::npos);
  using Row = std::vector<bool>;
  // Job 2 (feed 0.03, kill 0.065) shows as a grey picture at the end of the first row.
  EXPECT_EQ(sheetPictures(out / "contact_sheet.png"), (std::vector<Row>{{true, true, false}, {true, true, true}}));

  // Started again after the cause is gone (and job 5 lost as if interrupted): only jobs 2 and 5 run.
  fs::remove_all(out / "job_2/colored_mesh.ply");
  fs::remove(out / "job_5/result.json");
  // Job 0's result.json keeping its time shows that finished jobs are not run again.
  const auto untouched = fs::last_write_time(out / "job_0/result.json");
  std::string report;
  EXPECT_EQ(command({"sweep", sweepFile(sixJobs).string(), "--out", out.string()}, &report), kExitOk);
  EXPECT_EQ(fs::last_write_time(out / "job_0/result.json"), untouched);
  // A job that now succeeds loses its old failed.txt.
  EXPECT_FALSE(fs::exists(out / "job_2/failed.txt"));
  index = indexLines(out);
  for (std::size_t line = 1; line < index.size(); ++line) {
    EXPECT_NE(index[line].find(",done,"), std::string::npos) << index[line];
  }
}

TEST_F(Sweep, FilesThatMakeNoJobsAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    std::string text;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"not JSON", "{", kExitUsage, "is not JSON"},
      {"no project", R"({"vary": {"Gray-Scott.feed": [0.03]}})", kExitUsage, "needs \"project\""},
      {"no vary", R"({"project": "pattern.orvessa"})", kExitUsage, "needs \"vary\""},
      {"a key that is no NODE.PARAM", R"({"project": "pattern.orvessa", "vary": {"feed": [0.03]}})", kExitUsage,
       "is not NODE.PARAM"},
      {"an empty list", R"({"project": "pattern.orvessa", "vary": {"Gray-Scott.feed": []}})", kExitUsage,
       "lists no value"},
      {"a range without a count",
       R"({"project": "pattern.orvessa", "vary": {"Gray-Scott.feed": {"from": 0.03, "to": 0.04}}})", kExitUsage,
       "needs a whole \"count\""},
      {"a text value", R"({"project": "pattern.orvessa", "vary": {"Gray-Scott.feed": ["fast"]}})", kExitUsage,
       "which is no number"},
      {"an unknown key", R"({"project": "pattern.orvessa", "vary": {"Gray-Scott.feed": [0.03]}, "jobs": 3})",
       kExitUsage, "has no use for \"jobs\""},
      {"a value out of bounds", R"({"project": "pattern.orvessa", "vary": {"Gray-Scott.feed": [0.03, 0.5]}})",
       kExitParameter, "0.5 is outside"},
      {"an unknown node", R"({"project": "pattern.orvessa", "vary": {"Grey-Scott.feed": [0.03]}})", kExitParameter,
       "no node titled"},
      {"a missing project", R"({"project": "missing.orvessa", "vary": {"Gray-Scott.feed": [0.03]}})", kExitProject,
       "missing.orvessa"},
  };
  // Each faulty sweep file must fail with its own code and message and leave the folder unchanged:
  // no output folder, no index.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = sweepFile(c.text);
    const auto before = folder.entries();
    std::string err;
    EXPECT_EQ(command({"sweep", file.string(), "--out", (folder.path / "out").string()}, nullptr, &err), c.code);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(folder.entries(), before);
  }
  // collect on a folder holding no sweep is a usage error.
  std::string err;
  EXPECT_EQ(command({"collect", folder.path.string()}, nullptr, &err), kExitUsage);
  EXPECT_NE(err.find("holds no sweep"), std::string::npos) << err;
}

TEST_F(Sweep, OptionsThatDoNotGoTogetherAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    std::vector<std::string> options;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {{"--sbatch", "--time=1:00"}, kExitUsage, "--sbatch goes with --slurm"},
      {{"--slurm", "--jobs", "2"}, kExitUsage, "--jobs is for a sweep without --slurm"},
      {{"--slurm", "--task", "1"}, kExitUsage, "--task is for a sweep without --slurm"},
      {{"--task", "1", "--jobs", "2"}, kExitUsage, "--jobs has no use beside it"},
      {{"--slurm", "--sbatch", "--time=1:00 --array=1-3"}, kExitUsage, "may not set --array"},
      {{"--slurm", "--sbatch", "-W"}, kExitUsage, "may not set -W"},
  };
  const fs::path file = sweepFile(sixJobs);
  // The folder is compared before and after each case, so the refusal must come before the output
  // folder is made.
  for (const Case& c : cases) {
    std::vector<std::string> args{"sweep", file.string(), "--out", (folder.path / "out").string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    SCOPED_TRACE(c.message);
    const auto before = folder.entries();
    std::string err;
    EXPECT_EQ(command(args, nullptr, &err), c.code);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(folder.entries(), before);
  }

  // Without Slurm's commands, --slurm is refused before the output folder is made.
  const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  setenv("PATH", "/nonexistent", 1);
  std::string err;
  // With PATH pointing nowhere sbatch cannot be found, and the sweep must stop with kExitCluster
  // without creating the output folder.
  const int code = command({"sweep", file.string(), "--out", (folder.path / "out").string(), "--slurm"}, nullptr, &err);
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(code, kExitCluster);
  EXPECT_NE(err.find("sbatch, which is not on the PATH"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(folder.path / "out"));
}

// Needs a Slurm cluster, named by SLURM_CONF: the test command starts one (scripts/slurm_cluster.sh) and
// sets ORVESSA_REQUIRE_SLURM, so that there the test cannot be skipped.
TEST_F(Sweep, OnASlurmClusterGivesTheFilesOfTheSameSweepRunHere) {
  // Without SLURM_CONF the test is skipped, unless ORVESSA_REQUIRE_SLURM says a cluster was
  // expected, in which case it fails.
  if (std::getenv("SLURM_CONF") == nullptr) {
    if (std::getenv("ORVESSA_REQUIRE_SLURM") != nullptr) {
      FAIL() << "ORVESSA_REQUIRE_SLURM is set but SLURM_CONF names no cluster";
    }
    GTEST_SKIP() << "no Slurm cluster (SLURM_CONF is not set); the test command starts one";
  }
  // Saved with true so each job also writes color_texture.png, compared below.
  savePattern(folder.path, true);
  const fs::path file = sweepFile(sixJobs);
  const fs::path here = folder.path / "here";
  const fs::path cluster = folder.path / "cluster";
  // The same sweep runs locally and on the cluster into separate folders.
  ASSERT_EQ(command({"sweep", file.string(), "--out", here.string(), "--jobs", "2"}), kExitOk);
  std::string err;
  ASSERT_EQ(command({"sweep", file.string(), "--out", cluster.string(), "--slurm"}, nullptr, &err), kExitOk) << err;
  // All six jobs go into one array, indices 0 to 5.
  EXPECT_NE(readFile(cluster / "sweep.sbatch").find("#SBATCH --array=0-5\n"), std::string::npos);
  // Each job's mesh and texture from the cluster must match the local run byte for byte.
  for (int job = 0; job < 6; ++job) {
    for (const char* name : {"colored_mesh.ply", "color_texture.png"}) {
      const fs::path file = fs::path("job_" + std::to_string(job)) / name;
      SCOPED_TRACE(file.string());
      ASSERT_TRUE(fs::exists(cluster / file));
      EXPECT_TRUE(readFile(cluster / file) == readFile(here / file));
    }
  }
  std::vector<std::string> index = indexLines(cluster);
  ASSERT_EQ(index.size(), 7u);
  for (std::size_t line = 1; line < index.size(); ++line) {
    EXPECT_NE(index[line].find(",done,job_"), std::string::npos) << index[line];
  }
  using Row = std::vector<bool>;
  EXPECT_EQ(sheetPictures(cluster / "contact_sheet.png"), (std::vector<Row>{{true, true, true}, {true, true, true}}));

  // Started again with two jobs lost, the array holds only those.
  fs::remove(cluster / "job_1/result.json");
  fs::remove(cluster / "job_4/result.json");
  ASSERT_EQ(command({"sweep", file.string(), "--out", cluster.string(), "--slurm"}, nullptr, &err), kExitOk) << err;
  EXPECT_NE(readFile(cluster / "sweep.sbatch").find("#SBATCH --array=1,4\n"), std::string::npos);
  EXPECT_TRUE(fs::exists(cluster / "job_4/result.json"));

  // A submission the cluster refuses says why.
  fs::remove(cluster / "job_2/result.json");
  EXPECT_EQ(command({"sweep", file.string(), "--out", cluster.string(), "--slurm", "--sbatch", "--partition=nowhere"},
                    nullptr, &err),
            kExitCluster);
  EXPECT_NE(err.find("sbatch refused the sweep"), std::string::npos) << err;
  EXPECT_NE(err.find("partition"), std::string::npos) << err;
}

}  // namespace
