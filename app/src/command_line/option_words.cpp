/*
 * Gives an option the word after it as its value, and reads a word as a whole number with a lower
 * bound; both throw usage errors.
 */
#include "option_words.h"

#include <charconv>

#include "command_error.h"

const std::string& OptionWords::value() {
  const std::string& option = word();
  if (at + 1 >= words.size()) {
    throw CommandError(kExitUsage, option + " needs a value");
  }
  return words[++at];
}

std::size_t wholeNumber(const std::string& word, const std::string& option, std::size_t least) {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // A partial parse such as "12x" fails the end check, and a value too large for size_t shows up
  // as an error code.
  if (error != std::errc() || end != word.data() + word.size() || value < least) {
    throw CommandError(
        kExitUsage, option + " takes a whole number of at least " + std::to_string(least) + ", not \"" + word + "\"");
  }
  return value;
}
