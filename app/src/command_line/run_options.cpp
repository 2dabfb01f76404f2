/*
 * Reads the words after "run" into RunOptions. --iterations, --set and --out take values, and
 * --set repeats in order. Any other word starting with a dash is refused, and exactly one bare
 * word names the project.
 */
#include "run_options.h"

#include <algorithm>

#include "command_error.h"
#include "option_words.h"

RunOptions parseRunOptions(std::span<const std::string> args) {
  RunOptions options;
  bool haveProject = false;
  OptionWords words(args);
  while (words.next()) {
    const std::string& word = words.word();
    // Refuses a value below 1, and clamps one above 1000000000 down to it.
    if (word == "--iterations") {
      // A run longer than an int counts is not one anybody waits for.
      options.iterations = static_cast<int>(std::min<std::size_t>(wholeNumber(words.value(), word, 1), 1'000'000'000));
    } else if (word == "--set") {
      options.settings.push_back(words.value());
    } else if (word == "--out") {
      options.out = words.value();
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
