// The commands of "orvessa COMMAND ...", which run without a window:
//
//   orvessa run PROJECT [--iterations N] [--set NODE.PARAM=VALUE]... [--out DIR]
//   orvessa sweep SWEEP.json --out DIR [--jobs N | --slurm [--sbatch ARGS] | --task K]
//   orvessa collect DIR
//   orvessa help [COMMAND] | --help | -h | --version
//
// Every failure prints one line naming what is wrong on the error stream and ends with its own exit
// code; bad input writes nothing.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <span>
#include <string>

#include "output/texture_saver.h"

// Exit codes of the commands (1 stays the window's own failure to start).
enum ExitCode : int {
  kExitOk = 0,
  kExitUsage = 2,         // an unknown command or option, or a missing or malformed argument
  kExitProject = 3,       // the project does not open
  kExitParameter = 4,     // --set names an unknown node or parameter, or a value of another kind or out of bounds
  kExitOutputFolder = 5,  // the output folder cannot be created or written
  kExitRunFailed = 6,     // a simulation stopped early or an output could not be written
  kExitCluster = 7,       // sbatch is missing or refused a sweep's job array
};

// What rendering textures needs, started only when a project has a texture to save: a saver per
// "Color texture" node (none without a GPU) and a way to deliver the GPU's callbacks.
struct OffscreenGpu {
  TextureSaverMaker textureSaver;
  std::function<void()> processEvents;
};

// Whether the arguments after the program's name ask for a command rather than the window (which
// takes a project file or nothing).
bool isCommand(std::span<const std::string> args);

// What the commands need of the program around them.
struct CommandEnvironment {
  std::filesystem::path program;  // this program's file, which runs the jobs of a sweep
  // Called at most once per run, when a texture is to be saved.
  std::function<OffscreenGpu()> startGpu;
};

// Runs the command the arguments name.
int runCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
               const CommandEnvironment& environment);
