#include "command_line/commands.h"

#include <string_view>

#include "command_error.h"
#include "project_run.h"
#include "run_options.h"

namespace {

constexpr std::string_view kUsage =
    "Usage:\n"
    "  orvessa [PROJECT]        opens the window, with the project when one is named\n"
    "  orvessa run PROJECT [--iterations N] [--set NODE.PARAM=VALUE]... [--out DIR]\n"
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

int help(std::span<const std::string> words, std::ostream& out, std::ostream& err) {
  if (words.empty()) {
    out << kUsage;
    return kExitOk;
  }
  if (words.size() == 1 && words[0] == "run") {
    out << kRunUsage;
    return kExitOk;
  }
  err << "orvessa: help knows no command \"" << words[0] << "\"\n" << kUsage;
  return kExitUsage;
}

}  // namespace

bool isCommand(std::span<const std::string> args) {
  return !args.empty() && (args[0] == "run" || args[0] == "help" || args[0].starts_with("-"));
}

int runCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
               const std::function<OffscreenGpu()>& startGpu) {
  try {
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
      runProject(parseRunOptions(words), out, err, startGpu);
      return kExitOk;
    }
    throw CommandError(kExitUsage, "unknown command or option \"" + command + "\" (orvessa --help lists them)");
  } catch (const CommandError& error) {
    err << "orvessa: " << error.what() << '\n';
    return error.code;
  }
}
