// Every input the PLY fuzz target found to crash (tests/fuzz/crashes) is replayed here, so that a fixed
// fault stays fixed in every build; the fuzz seeds, all valid files, must still give a mesh.
#include <gtest/gtest.h>

#include "fuzz/ply_input.h"
#include "fuzz/saved_inputs.h"

namespace {

TEST(PlyFuzzReplay, SavedCrashInputsFailCleanlyOrLoad) {
  for (const auto& input : fuzz::savedInputs("crashes")) {
    SCOPED_TRACE(input.filename().string());
    EXPECT_NO_THROW(fuzz::loadPlyInput(fuzz::readBytes(input)));
  }
}

TEST(PlyFuzzReplay, EverySeedIsAValidFileInItsEncoding) {
  const auto seeds = fuzz::savedInputs("seeds");
  for (const auto& seed : seeds) {
    SCOPED_TRACE(seed.filename().string());
    EXPECT_TRUE(fuzz::loadPlyInput(fuzz::readBytes(seed)));
  }
  EXPECT_EQ(seeds.size(), 3u) << "one seed per encoding: ascii, binary little and big endian";
}

}  // namespace
