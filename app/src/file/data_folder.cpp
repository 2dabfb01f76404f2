/*
 * Finds the data folder. It tries "data" beside the executable, found through /proc/self/exe, then
 * the build-time ORVESSA_BUILT_DATA_DIR. It falls back to "data" in the current directory, whether
 * or not that exists.
 */
#include "file/data_folder.h"

#include <array>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path executableFolder() {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  // With no link the candidate becomes the relative "data", which is tested against the current
  // directory.
  return error ? fs::path() : executable.parent_path();
}

}  // namespace

fs::path dataFolder() {
  const std::array<fs::path, 2> candidates = {executableFolder() / "data", fs::path(ORVESSA_BUILT_DATA_DIR)};
  for (const fs::path& candidate : candidates) {
    std::error_code error;
    if (!candidate.empty() && fs::is_directory(candidate, error)) {
      return candidate;
    }
  }
  std::error_code error;
  // If the current directory cannot be read, this yields the relative path "data".
  return fs::current_path(error) / "data";
}
