#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

#include "file/replace_file.h"
#include "mesh/ply.h"
#include "ply_console.h"

namespace {

int report(int status) {
  std::cout << plyStatusMessage(status) << '\n';
  return status;
}

bool readWholeFile(const std::string& path, std::string& bytes) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    return false;  // opens on some systems, then reads as empty
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

}  // namespace

int loadPly(const std::string& path, MeshData& data) {
  PlyReadNotes ignored;
  return loadPly(path, data, ignored);
}

int loadPly(const std::string& path, MeshData& data, PlyReadNotes& notes) {
  data = MeshData{};
  notes = PlyReadNotes{};
  std::string bytes;
  if (!readWholeFile(path, bytes)) {
    return report(kPlyFileNotOpen);
  }
  const int status = parsePly(bytes, data, notes);
  printPlyReadNotes(notes, status);
  return status;
}

int savePly(const std::string& path, const MeshArrays& arrays, const std::vector<glm::vec3>& colors, bool binary) {
  std::string bytes;
  const int status = formatPly(arrays, colors, binary ? PlyEncoding::BinaryLittleEndian : PlyEncoding::Ascii, bytes);
  if (status != kPlyOk) {
    return report(status);
  }
  return report(replaceFile(path, bytes) ? kPlyOk : kPlyFileNotOpen);
}
