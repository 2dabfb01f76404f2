// Every input the PLY fuzz target found to crash (tests/fuzz/crashes) is replayed here, so that a fixed
// fault stays fixed in every build; the fuzz seeds, all valid files, must still give a mesh.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "fuzz/ply_input.h"

namespace {

const std::filesystem::path kFuzzFolder = std::filesystem::path(ORVESSA_SOURCE_DIR) / "tests" / "fuzz";

std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(PlyFuzzReplay, SavedCrashInputsFailCleanlyOrLoad) {
  for (const auto& entry : std::filesystem::directory_iterator(kFuzzFolder / "crashes")) {
    if (!entry.is_regular_file() || entry.path().extension() == ".md") {
      continue;
    }
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_NO_THROW(fuzz::loadPlyInput(readBytes(entry.path())));
  }
}

TEST(PlyFuzzReplay, EverySeedIsAValidFileInItsEncoding) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kFuzzFolder / "seeds")) {
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_TRUE(fuzz::loadPlyInput(readBytes(entry.path())));
    ++seeds;
  }
  EXPECT_EQ(seeds, 3) << "one seed per encoding: ascii, binary little and big endian";
}

}  // namespace
