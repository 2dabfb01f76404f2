// A sweep on a Slurm cluster: the jobs left to run become one job array, written to DIR/sweep.sbatch
// (task K runs "orvessa sweep SWEEP.json --out DIR --task K"), submitted with sbatch and waited for.
// The program, the sweep file and DIR must be where the cluster's nodes see them under the same names, as
// on a shared file system; the paths written are absolute.
#pragma once

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

struct SlurmSubmission {
  std::filesystem::path program;
  std::filesystem::path sweep;
  std::filesystem::path out;
  std::vector<std::size_t> jobs;        // the array's task ids, ascending
  std::vector<std::string> sbatchArgs;  // more options for sbatch, each one word
};

// The words of --sbatch ARGS, split at white space; throws CommandError (kExitUsage) for an option the
// sweep sets itself.
std::vector<std::string> sbatchWords(const std::string& args);

// Throws CommandError (kExitCluster) when sbatch is not on the PATH.
void checkSbatch();

// Writes the script, runs "sbatch --wait --parsable ARGS DIR/sweep.sbatch" and returns once the array
// has ended, showing on err (when a terminal) how many of the tasks have reported. Throws CommandError
// (kExitCluster) when the script cannot be written or sbatch cannot be started or refuses the array;
// tasks that fail are left to the job folders, which say so.
void runOnSlurm(const SlurmSubmission& submission, std::ostream& err);
