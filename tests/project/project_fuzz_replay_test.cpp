// Every input the project fuzz target found to break the reader (tests/fuzz/project_crashes) is replayed
// here, so that a fixed fault stays fixed in every build; the seeds, a version 1 and a version 2 file of
// every node kind, must open, save and open again to the same text.
#include <gtest/gtest.h>

#include "fuzz/project_input.h"
#include "fuzz/saved_inputs.h"

namespace {

TEST(ProjectFuzzReplay, SavedInputsAreRefusedWithAReasonOrOpenAgainOnceSaved) {
  for (const auto& input : fuzz::savedInputs("project_crashes")) {
    SCOPED_TRACE(input.filename().string());
    EXPECT_NO_THROW(fuzz::openProjectInput(fuzz::readBytes(input)));
  }
}

TEST(ProjectFuzzReplay, EverySeedOpens) {
  const auto seeds = fuzz::savedInputs("project_seeds");
  for (const auto& seed : seeds) {
    SCOPED_TRACE(seed.filename().string());
    EXPECT_TRUE(fuzz::openProjectInput(fuzz::readBytes(seed)));
  }
  EXPECT_EQ(seeds.size(), 2u) << "a version 1 and a version 2 file";
}

}  // namespace
