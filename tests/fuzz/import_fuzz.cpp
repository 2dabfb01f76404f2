// libFuzzer entry point over one importer of other tools' petal files (the format is chosen when the
// target is built: ORVESSA_FUZZ_FORMAT) and the mesh built from its result. Run by scripts/fuzz.sh from
// the import tests' files, which import_fuzz_seeds writes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/import_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::loadImportInput(std::string_view(reinterpret_cast<const char*>(data), size), MeshFormat::ORVESSA_FUZZ_FORMAT);
  return 0;
}
