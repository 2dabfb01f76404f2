/*
 * Dispatches the command-line modes. isCommand tells the caller whether the arguments name a
 * command rather than a project to open in the window, and runCommand sends the remaining words to
 * help, version, run, sweep or collect according to the first word. Parsers and runners report
 * failure by throwing CommandError, which runCommand turns into one line on the error stream and
 * that error's exit code, so run and collect succeed exactly when they return. The usage texts
 * below are what help prints, and they document each command's exit codes.
 */
#include "command_line/commands.h"

#include <string_view>

#include "command_error.h"
#include "project_run.h"
#include "run_options.h"
#include "sweep_collect.h"
#include "sweep_run.h"

namespace {

// Printed by help when no command is given, and after help's error line when it does not know the
// word.
constexpr std::string_view kUsage =
    "Usage:\n"
    "  orvessa [PROJECT]        opens the window, with the project when one is named\n"
    "  orvessa run PROJECT [--iterations N] [--set NODE.PARAM=VALUE]... [--out DIR]\n"
    "  orvessa sweep SWEEP.json --out DIR [--jobs N | --slurm [--sbatch ARGS] | --task K]\n"
    "  orvessa collect DIR\n"
    "  orvessa help [COMMAND]   prints this, or the usage of one command\n"
    "  orvessa --version        prints the version\n";

constexpr std::string_view kRunUsage =
    "Usage: orvessa run PROJECT [--iterations N] [--set NODE.PARAM=VALUE]... [--out DIR]\n"
    "\n"
    "Opens PROJECT without a window, plays every simulation node N iterations (default: its \"stop\n"
    "after:\" count, or 1000), upstream first, and lets every output node write its file into DIR\n"
    "(default: the current folder), named after the node: \"Colored mesh\" a PLY file, \"Color texture\"\n"
    "a PNG rendered on whatever GPU there is. Prints one JSON line: the files written, each simulation's\n"
    "iterations and the seconds taken; a progress bar goes to the error stream when it is a terminal.\n"
    "\n"
    "  --set NODE.PARAM=VALUE   NODE is a node's title, or #ID (its number in the project, the Mesh node\n"
    "                           being #0); PARAM is the label in its panel (\"seed\" is one); VALUE is a\n"
    "                           number, true or false, or r,g,b for a colour. May be given many times.\n"
    "\n"
    "Exit codes: 0 done; 2 bad arguments; 3 the project does not open or cannot run; 4 an unknown node or\n"
    "parameter, or a value of another kind or out of bounds; 5 the output folder cannot be written;\n"
    "6 a simulation stopped early or an output could not be written.\n";

constexpr std::string_view kSweepUsage =
    "Usage: orvessa sweep SWEEP.json --out DIR [--jobs N | --slurm [--sbatch ARGS] | --task K]\n"
    "\n"
    "Runs the project a sweep file names once for every combination of the values it lists:\n"
    "  {\"project\": \"petal.orvessa\", \"iterations\": 5000,\n"
    "   \"vary\": {\"Gray-Scott.feed\": [0.03, 0.035], \"Gray-Scott.kill\": {\"from\": 0.055, \"to\": 0.065, "
    "\"count\": 5}}}\n"
    "Job k (the first varied value changing slowest) writes into DIR/job_k as \"orvessa run\" does, N jobs at\n"
    "once (default: one per core). A sweep started again skips the jobs that finished; a failing job is\n"
    "recorded in its folder and the others go on. At the end, \"orvessa collect DIR\" runs.\n"
    "\n"
    "  --slurm          runs the jobs on a Slurm cluster instead: writes DIR/sweep.sbatch, a job array with a\n"
    "                   task per job left, submits it with sbatch, waits for it and collects. The program, the\n"
    "                   sweep file and DIR must be on a file system the cluster's nodes share.\n"
    "  --sbatch ARGS    more options for sbatch, as one word: --sbatch \"--partition=render --time=2:00:00\"\n"
    "  --task K         runs job K alone, in this process, into a folder a sweep has prepared (what the\n"
    "                   cluster's tasks do).\n"
    "\n"
    "Exit codes as for run; 6 also when any job failed; 7 sbatch is missing or refused the job array.\n";

constexpr std::string_view kCollectUsage =
    "Usage: orvessa collect DIR\n"
    "\n"
    "Writes DIR/index.csv for a sweep's output folder: one line per job with its values, its status (done,\n"
    "failed, not run), its files and its seconds; and DIR/contact_sheet.png: every job's petal (its texture,\n"
    "or its coloured mesh seen from the window's opening camera) in a grid over the first two varied\n"
    "values, each labelled with its values.\n";

// words are what follows "help". An empty list prints the general usage and a single known command
// prints its own text; anything else, including more than one word, is a usage error written to
// err, followed by the general usage.
int help(std::span<const std::string> words, std::ostream& out, std::ostream& err) {
  if (words.empty()) {
    out << kUsage;
    return kExitOk;
  }
  if (words.size() == 1 && (words[0] == "run" || words[0] == "sweep" || words[0] == "collect")) {
    out << (words[0] == "run" ? kRunUsage : words[0] == "sweep" ? kSweepUsage : kCollectUsage);
    return kExitOk;
  }
  err << "orvessa: help knows no command \"" << words[0] << "\"\n" << kUsage;
  return kExitUsage;
}

}  // namespace

bool isCommand(std::span<const std::string> args) {
  // Any first word starting with "-" counts as a command, so an unknown option fails in runCommand
  // as a usage error instead of being opened as a project path.
  return !args.empty() && (args[0] == "run" || args[0] == "sweep" || args[0] == "collect" || args[0] == "help" ||
                           args[0].starts_with("-"));
}

int runCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
               const CommandEnvironment& environment) {
  try {
    // When args is empty, command is an empty string that matches no branch and ends in the
    // unknown-command error.
    const std::string& command = args.empty() ? std::string() : args[0];
    const std::span<const std::string> words = args.empty() ? args : args.subspan(1);
    if (command == "--help" || command == "-h" || command == "help") {
      return help(words, out, err);
    }
    if (command == "--version") {
      out << "orvessa " << ORVESSA_VERSION << '\n';
      return kExitOk;
    }
    if (command == "run") {
      // runProject returns nothing and its failures arrive as CommandError with the codes its
      // usage lists, so reaching the return means it finished.
      runProject(parseRunOptions(words), out, err, environment.startGpu);
      return kExitOk;
    }
    if (command == "sweep") {
      // A sweep lets a failing job be recorded while the others go on, so it reports the outcome
      // as a returned exit code instead of throwing.
      return runSweep(parseSweepOptions(words), environment.program, out, err, environment.startGpu);
    }
    if (command == "collect") {
      // A word starting with "-" is refused as the folder, so a misplaced option is not taken for
      // a path.
      if (words.size() != 1 || words[0].starts_with("-")) {
        throw CommandError(kExitUsage, "collect takes one folder, a sweep's output");
      }
      collectSweep(words[0]);
      return kExitOk;
    }
    throw CommandError(kExitUsage, "unknown command or option \"" + command + "\" (orvessa --help lists them)");
  } catch (const CommandError& error) {
    err << "orvessa: " << error.what() << '\n';
    return error.code;
  }
}
