// The files a fuzz target keeps in tests/fuzz (its seeds and the inputs it found to crash), for the
// tests that replay them in every build.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fuzz {

// Every input in tests/fuzz/<folder>, in name order; the folder's README.md is no input.
inline std::vector<std::filesystem::path> savedInputs(const std::string& folder) {
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(ORVESSA_SOURCE_DIR) / "tests" / "fuzz" / folder)) {
    if (entry.is_regular_file() && entry.path().extension() != ".md") {
      inputs.push_back(entry.path());
    }
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

inline std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace fuzz
