// libFuzzer entry point over the project reader (and, for a file that opens, the writer and the reader
// again). Run by scripts/test.sh for a bounded time from the version 1 and 2 files in
// tests/fuzz/project_seeds; an input that crashes is to be kept in tests/fuzz/project_crashes, whose
// files test_project replays as ordinary tests.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/project_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::openProjectInput(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
