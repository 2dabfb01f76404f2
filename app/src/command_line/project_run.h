// "orvessa run": opens a project, applies the settings, plays every simulation upstream first and lets
// every output node write into the output folder, then prints one JSON line: the files written, each
// simulation's iterations and the seconds taken.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "command_line/commands.h"
#include "run_options.h"

// Throws CommandError for bad input (before anything is written) and for a run that fails.
void runProject(const RunOptions& options, std::ostream& out, std::ostream& err,
                const std::function<OffscreenGpu()>& startGpu);

// Opens the project and applies the settings as runProject does, running nothing: throws what a run
// would throw for them.
void checkRun(const std::filesystem::path& project, const std::vector<std::string>& settings);

// Creates the folder and checks that a file can be written in it; throws CommandError
// (kExitOutputFolder).
void prepareOutputFolder(const std::filesystem::path& folder);
