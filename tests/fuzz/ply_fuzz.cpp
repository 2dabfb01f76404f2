// libFuzzer entry point over the in-memory PLY reader and the mesh built from its result. Run by
// scripts/test.sh for a bounded time from the seeds in tests/fuzz/seeds; an input that crashes is to be
// kept in tests/fuzz/crashes, whose files test_mesh replays as ordinary tests.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/ply_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::loadPlyInput(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
