// Two fresh program runs start every reaction model from the same default arrays.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

std::string runOnce() {
  std::string output;
  // If the printing tool cannot start, the output stays empty, and the size check in the test
  // reports it.
  FILE* pipe = popen(ORVESSA_PRINT_INITIAL_ARRAYS, "r");
  if (!pipe) {
    return output;
  }
  char buffer[4096];
  while (std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) {
    output.append(buffer, read);
  }
  pclose(pipe);
  return output;
}

TEST(InitialArrays, AreTheSameInEveryFreshRun) {
  const std::string first = runOnce();
  const std::string second = runOnce();
  ASSERT_GT(first.size(), 1000u) << "the printing tool did not run";
  EXPECT_EQ(first, second);
  std::set<std::string> distinct;
  // The output is split at single spaces, with the last piece running to the end; more than 100
  // distinct pieces shows the printed values vary.
  for (std::size_t at = 0; at < first.size();) {
    const std::size_t end = first.find(' ', at);
    distinct.insert(first.substr(at, end - at));
    at = end == std::string::npos ? first.size() : end + 1;
  }
  EXPECT_GT(distinct.size(), 100u) << "the arrays are not random-looking";
}

}  // namespace
