// The arguments of "orvessa run".
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct RunOptions {
  std::filesystem::path project;
  std::optional<int> iterations;      // for every simulation; each node's own "stop after:" count without
  std::vector<std::string> settings;  // NODE.PARAM=VALUE, in the order given
  std::filesystem::path out = ".";
};

// Parses the words after "run"; throws CommandError (kExitUsage) naming the word that is wrong.
RunOptions parseRunOptions(std::span<const std::string> words);
