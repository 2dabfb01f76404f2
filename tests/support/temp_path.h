// A path in a temporary folder that belongs to this test process alone. The test command runs tests
// two at a time, each in a process of its own, so a file a fixture writes under a fixed name in the
// shared temporary folder could be rewritten or removed by another test of the same suite while this
// one reads it. The file keeps its name (failure texts name it); only its folder is the process's.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

namespace testsupport {

inline std::filesystem::path processTempPath(const std::string& name) {
  // Made on first use, removed with what is left in it when the process exits.
  struct ProcessFolder {
    std::filesystem::path path =
        std::filesystem::path(::testing::TempDir()) / ("orvessa_process_" + std::to_string(::getpid()));
    ProcessFolder() { std::filesystem::create_directories(path); }
    ~ProcessFolder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const ProcessFolder folder;
  return folder.path / name;
}

}  // namespace testsupport
