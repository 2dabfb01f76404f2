#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "mesh/mesh_import.h"

namespace {

std::string lowerExtension(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// The first word of the text, after white space and comment lines ("#" to the end of the line).
std::string_view firstWord(std::string_view text) {
  std::size_t start = text.find_first_not_of(" \t\r\n");
  while (start != std::string_view::npos && text[start] == '#') {
    const std::size_t lineEnd = text.find('\n', start);
    start = lineEnd == std::string_view::npos ? lineEnd : text.find_first_not_of(" \t\r\n", lineEnd);
  }
  if (start == std::string_view::npos) {
    return {};
  }
  const std::size_t end = text.find_first_of(" \t\r\n", start);
  return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// A binary STL: an 80-byte header, a 32-bit triangle count, then 50 bytes per triangle.
bool binaryStlSize(std::string_view head, std::uint64_t fileSize) {
  if (head.size() < 84) {
    return false;
  }
  std::uint32_t count = 0;
  std::memcpy(&count, head.data() + 80, 4);  // little endian, as the format and this machine are
  return fileSize == 84 + 50 * static_cast<std::uint64_t>(count);
}

}  // namespace

const char* meshFormatName(MeshFormat format) {
  switch (format) {
    case MeshFormat::Ply:
      return "PLY";
    case MeshFormat::Obj:
      return "OBJ";
    case MeshFormat::Gltf:
      return "glTF";
    case MeshFormat::Stl:
      return "STL";
    case MeshFormat::Off:
      return "OFF";
  }
  return "?";
}

std::optional<MeshFormat> detectMeshFormat(std::string_view head, std::uint64_t fileSize, const std::string& path) {
  if (head.starts_with("ply\n") || head.starts_with("ply\r\n")) {
    return MeshFormat::Ply;
  }
  if (head.starts_with("glTF")) {
    return MeshFormat::Gltf;
  }
  if (binaryStlSize(head, fileSize)) {
    return MeshFormat::Stl;
  }
  const std::string_view word = firstWord(head);
  // OFF and its variants with colours, normals, texture coordinates or a dimension: COFF, NOFF, STOFF, 4OFF, ...
  if (word.size() <= 6 && word.ends_with("OFF")) {
    return MeshFormat::Off;
  }
  if (word == "solid") {
    return MeshFormat::Stl;
  }
  const std::string extension = lowerExtension(path);
  if (extension == ".ply") {
    return MeshFormat::Ply;
  }
  if (extension == ".obj") {
    return MeshFormat::Obj;
  }
  if (extension == ".gltf" || extension == ".glb") {
    return MeshFormat::Gltf;
  }
  if (extension == ".stl") {
    return MeshFormat::Stl;
  }
  if (extension == ".off") {
    return MeshFormat::Off;
  }
  // A glTF file is JSON naming its asset; an OBJ file starts with one of its statements.
  if (word.starts_with("{") && head.find("\"asset\"") != std::string_view::npos) {
    return MeshFormat::Gltf;
  }
  for (std::string_view statement : {"v", "vt", "vn", "f", "o", "g", "s", "mtllib", "usemtl"}) {
    if (word == statement) {
      return MeshFormat::Obj;
    }
  }
  return std::nullopt;
}
