#include "run_options.h"

#include <charconv>

#include "command_error.h"

namespace {

int positiveCount(const std::string& word) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || value < 1) {
    throw CommandError(kExitUsage, "--iterations takes a whole number of at least 1, not \"" + word + "\"");
  }
  return value;
}

}  // namespace

RunOptions parseRunOptions(std::span<const std::string> words) {
  RunOptions options;
  bool haveProject = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= words.size()) {
        throw CommandError(kExitUsage, word + " needs a value");
      }
      return words[++i];
    };
    if (word == "--iterations") {
      options.iterations = positiveCount(value());
    } else if (word == "--set") {
      options.settings.push_back(value());
    } else if (word == "--out") {
      options.out = value();
    } else if (word.starts_with("-")) {
      throw CommandError(kExitUsage, "run has no option " + word);
    } else if (haveProject) {
      throw CommandError(kExitUsage, "run takes one project, not also \"" + word + "\"");
    } else {
      options.project = word;
      haveProject = true;
    }
  }
  if (!haveProject) {
    throw CommandError(kExitUsage, "run needs a project file");
  }
  return options;
}
