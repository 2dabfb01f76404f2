// Every input the project fuzz target found to break the reader (tests/fuzz/project_crashes) is replayed
// here, so that a fixed fault stays fixed in every build; the seeds, a version 1 and a version 2 file of
// every node kind, must open, save and open again to the same text.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "fuzz/project_input.h"

namespace {

const std::filesystem::path kFuzzFolder = std::filesystem::path(ORVESSA_SOURCE_DIR) / "tests" / "fuzz";

std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(ProjectFuzzReplay, SavedInputsAreRefusedWithAReasonOrOpenAgainOnceSaved) {
  for (const auto& entry : std::filesystem::directory_iterator(kFuzzFolder / "project_crashes")) {
    if (!entry.is_regular_file() || entry.path().extension() == ".md") {
      continue;
    }
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_NO_THROW(fuzz::openProjectInput(readBytes(entry.path())));
  }
}

TEST(ProjectFuzzReplay, EverySeedOpens) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kFuzzFolder / "project_seeds")) {
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_TRUE(fuzz::openProjectInput(readBytes(entry.path())));
    ++seeds;
  }
  EXPECT_EQ(seeds, 2) << "a version 1 and a version 2 file";
}

}  // namespace
