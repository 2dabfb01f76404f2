// "orvessa run": opens a project, applies the settings, plays every simulation upstream first and lets
// every output node write into the output folder, then prints one JSON line: the files written, each
// simulation's iterations and the seconds taken.
#pragma once

#include <functional>
#include <ostream>

#include "command_line/commands.h"
#include "run_options.h"

// Throws CommandError for bad input (before anything is written) and for a run that fails.
void runProject(const RunOptions& options, std::ostream& out, std::ostream& err,
                const std::function<OffscreenGpu()>& startGpu);
