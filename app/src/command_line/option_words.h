// The words of a command, read one at a time: options take the word after them as their value.
//
//   OptionWords words(args);
//   while (words.next()) {
//     if (words.word() == "--jobs") jobs = wholeNumber(words.value(), "--jobs", 1);
//   }
#pragma once

#include <cstddef>
#include <span>
#include <string>

class OptionWords {
 public:
  explicit OptionWords(std::span<const std::string> words) : words(words) {}

  // Moves to the next word; false after the last.
  bool next() { return ++at < words.size(); }
  const std::string& word() const { return words[at]; }
  // The word after the current option, which it consumes; throws CommandError (kExitUsage) when
  // there is none.
  const std::string& value();

 private:
  std::span<const std::string> words;
  std::size_t at = static_cast<std::size_t>(-1);
};

// The word as a whole number of at least `least`; throws CommandError (kExitUsage) naming the option.
std::size_t wholeNumber(const std::string& word, const std::string& option, std::size_t least);
