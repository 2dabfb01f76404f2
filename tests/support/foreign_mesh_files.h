// Small petal files in the formats of other tools, written byte by byte: the import tests' table and
// the seeds of the importers' fuzz targets. Each is a unit square (or two) in the z = 0 plane.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

// Four corners of the unit square, then the two triangles of it.
inline const float kSquarePositions[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
inline const std::uint16_t kSquareIndices[6] = {0, 1, 2, 0, 2, 3};

inline std::string base64(const std::string& bytes) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16;
    group |= i + 1 < bytes.size() ? static_cast<std::uint8_t>(bytes[i + 1]) << 8 : 0;
    group |= i + 2 < bytes.size() ? static_cast<std::uint8_t>(bytes[i + 2]) : 0;
    text += digits[(group >> 18) & 63];
    text += digits[(group >> 12) & 63];
    text += i + 1 < bytes.size() ? digits[(group >> 6) & 63] : '=';
    text += i + 2 < bytes.size() ? digits[group & 63] : '=';
  }
  return text;
}

// The square's buffer: 48 bytes of positions, then 12 of indices.
inline std::string squareBuffer() {
  std::string bytes(60, '\0');
  std::memcpy(bytes.data(), kSquarePositions, 48);
  std::memcpy(bytes.data() + 48, kSquareIndices, 12);
  return bytes;
}

// The glTF JSON of the square, its buffer at `uri` (omitted in a .glb, whose buffer is the BIN chunk).
inline std::string gltfSquareJson(const std::string& uri) {
  return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
 "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
 "buffers": [{"byteLength": 60)" +
         (uri.empty() ? std::string() : R"(, "uri": ")" + uri + "\"") + R"(}],
 "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 48, "target": 34962},
                 {"buffer": 0, "byteOffset": 48, "byteLength": 12, "target": 34963}],
 "accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3",
                "min": [0, 0, 0], "max": [1, 1, 0]},
               {"bufferView": 1, "componentType": 5123, "count": 6, "type": "SCALAR"}]})";
}

inline std::string gltfSquare() {
  return gltfSquareJson("data:application/octet-stream;base64," + base64(squareBuffer()));
}

inline void appendU32(std::string& out, std::uint32_t value) {
  char bytes[4];
  std::memcpy(bytes, &value, 4);
  out.append(bytes, 4);
}

inline std::string glbSquare() {
  std::string json = gltfSquareJson("");
  json.resize((json.size() + 3) / 4 * 4, ' ');
  std::string bin = squareBuffer();
  bin.resize((bin.size() + 3) / 4 * 4, '\0');
  std::string file = "glTF";
  appendU32(file, 2);
  appendU32(file, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
  appendU32(file, static_cast<std::uint32_t>(json.size()));
  file += "JSON";
  file += json;
  appendU32(file, static_cast<std::uint32_t>(bin.size()));
  file += std::string("BIN\0", 4);
  file += bin;
  return file;
}

// The square as two facets, `header` bytes of which the first 80 are kept.
inline std::string binaryStlSquare() {
  std::string file(80, ' ');
  file.replace(0, 5, "solid");  // some tools start binary files so too; the size tells them apart
  appendU32(file, 2);
  for (int t = 0; t < 2; ++t) {
    const float normal[3] = {0, 0, 1};
    file.append(reinterpret_cast<const char*>(normal), 12);
    for (int k = 0; k < 3; ++k) {
      file.append(reinterpret_cast<const char*>(&kSquarePositions[3 * kSquareIndices[3 * t + k]]), 12);
    }
    file.append(2, '\0');
  }
  return file;
}

inline const char* kAsciiStlSquare =
    "solid square\n"
    "facet normal 0 0 1\n outer loop\n  vertex 0 0 0\n  vertex 1 0 0\n  vertex 1 1 0\n endloop\nendfacet\n"
    "facet normal 0 0 1\n outer loop\n  vertex 0 0 0\n  vertex 1 1 0\n  vertex 0 1 0\n endloop\nendfacet\n"
    "endsolid square\n";

inline const char* kObjSquare = "# a quad\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n";

// A pentagon with normals and texture coordinates: one face, three triangles.
inline const char* kObjPentagon =
    "v 0 0 0\nv 1 0 0\nv 1.3 0.8 0\nv 0.5 1.4 0\nv -0.3 0.8 0\n"
    "vt 0 0\nvt 1 0\nvt 1 0.6\nvt 0.5 1\nvt 0 0.6\nvn 0 0 1\n"
    "f 1/1/1 2/2/1 3/3/1 4/4/1 5/5/1\n";

// Two squares side by side sharing an edge whose texture coordinates differ on the two sides: a seam.
// Six positions; the two on the seam carry two texture coordinates each, so eight attributes.
inline const char* kObjSeam =
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 0 0\nv 2 1 0\n"
    "vt 0 0\nvt 0.5 0\nvt 0.5 1\nvt 0 1\nvt 0.6 0\nvt 1 0\nvt 1 1\nvt 0.6 1\n"
    "f 1/1 2/2 3/3 4/4\nf 2/5 5/6 6/7 3/8\n";

// Two objects in one file, each a square, apart from each other.
inline const char* kObjTwoObjects =
    "o first\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n"
    "o second\nv 3 0 0\nv 4 0 0\nv 4 1 0\nv 3 1 0\nf 5 6 7 8\n";

inline const char* kOffSquare = "OFF\n# a quad\n4 1 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n4 0 1 2 3\n";

}  // namespace testsupport
