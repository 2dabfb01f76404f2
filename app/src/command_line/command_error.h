// A command's failure: the exit code and the line that says what is wrong.
#pragma once

#include <stdexcept>
#include <string>

#include "command_line/commands.h"

struct CommandError : std::runtime_error {
  CommandError(ExitCode code, const std::string& message) : std::runtime_error(message), code(code) {}
  ExitCode code;
};
