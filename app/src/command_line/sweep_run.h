// "orvessa sweep": runs every job of a sweep file, each an "orvessa run" of the project with its values
// into a folder of its own, N processes at once; a sweep started again skips the jobs that finished, and
// a failing job is recorded while the others go on. Ends with "orvessa collect" of the output folder.
//
//   orvessa sweep SWEEP.json --out DIR [--jobs N]
//   orvessa sweep SWEEP.json --out DIR --slurm [--sbatch ARGS]   (a job array on a Slurm cluster)
//   orvessa sweep SWEEP.json --out DIR --task K                  (one job, in this process)
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "command_line/commands.h"

struct SweepOptions {
  std::filesystem::path sweep;
  std::filesystem::path out;
  unsigned jobs = 0;  // processes at once; 0: one per core
  std::optional<std::size_t> task;
  bool slurm = false;
  std::vector<std::string> sbatchArgs;
};

// Parses the words after "sweep"; throws CommandError (kExitUsage).
SweepOptions parseSweepOptions(std::span<const std::string> words);

// program is this program, which runs the jobs. Returns kExitOk when every job finished, kExitRunFailed
// when some failed; throws CommandError for bad input, before anything is written.
int runSweep(const SweepOptions& options, const std::filesystem::path& program, std::ostream& out, std::ostream& err,
             const std::function<OffscreenGpu()>& startGpu);
