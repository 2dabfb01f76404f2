/*
 * Writes a mesh into a PLY file held in a string: positions, normals, optional vertex colors,
 * optional texture coordinates and its triangles. formatPly checks that the per-vertex arrays
 * agree in length, writes the header, and then hands an ASCII or binary sink to one templated body
 * writer. Both encodings therefore emit the same values in the same order. The header and the body
 * each decide on the optional properties by whether colors and _uvs are empty, so the two must
 * keep the same tests.
 */
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "mesh/ply.h"

namespace {

// The return after the switch covers a value outside the three enumerators.
const char* encodingName(PlyEncoding encoding) {
  switch (encoding) {
    case PlyEncoding::Ascii:
      return "ascii";
    case PlyEncoding::BinaryLittleEndian:
      return "binary_little_endian";
    case PlyEncoding::BinaryBigEndian:
      return "binary_big_endian";
  }
  return "ascii";
}

void appendFormatted(std::string& out, const char* format, const char* a, const char* b = "", const char* c = "") {
  char line[256];
  const int n = std::snprintf(line, sizeof line, format, a, b, c);
  out.append(line, static_cast<std::size_t>(n));
}

void appendHeader(std::string& out, const MeshArrays& arrays, bool hasColors, PlyColorType colorType,
                  PlyEncoding encoding) {
  char line[128];
  // %2.1f prints 1.0 as "1.0", the version field of the format line.
  std::snprintf(line, sizeof line, "ply\nformat %s %2.1f\n", encodingName(encoding), 1.0);
  out += line;
  std::snprintf(line, sizeof line, "element %s %zu\n", "vertex", arrays._positions.size());
  out += line;
  // Positions and normals are always written, and appendBody must emit these six floats per vertex
  // in this order.
  for (const char* name : {"x", "y", "z", "nx", "ny", "nz"}) {
    appendFormatted(out, "property %s %s\n", "float", name);
  }
  if (hasColors) {
    for (const char* name : {"red", "green", "blue"}) {
      appendFormatted(out, "property %s %s\n", colorType == PlyColorType::UChar ? "uchar" : "float", name);
    }
  }
  if (!arrays._uvs.empty()) {
    for (const char* name : {"s", "t"}) {
      appendFormatted(out, "property %s %s\n", "float", name);
    }
  }
  // Each face is a triangle, so the face count is the index count over three. formatPly has
  // already required a multiple of three.
  std::snprintf(line, sizeof line, "element %s %zu\n", "face", arrays._triangleIndices.size() / 3);
  out += line;
  // A uchar count and uint indices match putCount and putIndex in both sinks.
  appendFormatted(out, "property list %s %s %s\n", "uchar", "uint", "vertex_indices");
  out += "end_header\n";
}

// Numbers each followed by a space, a record per line. A float has the fewest digits that read back to
// the same float, so positions of a petal modelled in metres keep their precision.
class AsciiSink {
 public:
  explicit AsciiSink(std::string& out) : _out(out) {}
  void putFloat(float value) {
    char text[64];
    // The buffer is far longer than any float's shortest text, so the conversion does not run out
    // of room.
    const auto result = std::to_chars(text, text + sizeof text, value);
    _out.append(text, result.ptr);
    _out += ' ';
  }
  void putByte(std::uint8_t value) { putUnsigned(value); }
  void putCount(std::uint8_t value) { putUnsigned(value); }
  void putIndex(std::uint32_t value) { putUnsigned(value); }
  // Every value, the last one too, is followed by a space, so each record line ends in " \n".
  void endRecord() { _out += '\n'; }

 private:
  void putUnsigned(std::uint32_t value) {
    // Sixteen chars hold any uint32, which needs at most ten digits.
    char text[16];
    const auto result = std::to_chars(text, text + sizeof text, value);
    _out.append(text, result.ptr);
    _out += ' ';
  }
  std::string& _out;
};

class BinarySink {
 public:
  // _swap is set when the requested byte order differs from the host's.
  BinarySink(std::string& out, bool bigEndian)
      : _out(out), _swap(bigEndian != (std::endian::native == std::endian::big)) {}
  // bit_cast takes the float's bits unchanged, so it is swapped and written like an index.
  void putFloat(float value) { put(std::bit_cast<std::uint32_t>(value)); }
  void putByte(std::uint8_t value) { _out += static_cast<char>(value); }
  void putCount(std::uint8_t value) { _out += static_cast<char>(value); }
  void putIndex(std::uint32_t value) { put(value); }
  void endRecord() {}

 private:
  void put(std::uint32_t value) {
    if (_swap) {
      // Reverses the four bytes: 0x11223344 becomes 0x44332211.
      value = (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
    }
    char bytes[4];
    // memcpy writes in host order, which after the optional swap is the requested file order.
    std::memcpy(bytes, &value, 4);
    _out.append(bytes, 4);
  }
  std::string& _out;
  bool _swap;
};

std::uint8_t colorByte(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Writes all vertices, then all faces. The sink only decides how each value is spelled. The
// indexing of normals, colors and uvs by i relies on formatPly's size checks.
template <class Sink>
void appendBody(Sink& sink, const MeshArrays& arrays, const std::vector<glm::vec3>& colors, PlyColorType colorType) {
  for (std::size_t i = 0; i < arrays._positions.size(); ++i) {
    const glm::vec3& p = arrays._positions[i];
    const glm::vec3& n = arrays._normals[i];
    for (float value : {p.x, p.y, p.z, n.x, n.y, n.z}) {
      sink.putFloat(value);
    }
    if (!colors.empty()) {
      for (float value : {colors[i].x, colors[i].y, colors[i].z}) {
        if (colorType == PlyColorType::UChar) {
          sink.putByte(colorByte(value));
        } else {
          sink.putFloat(value);
        }
      }
    }
    if (!arrays._uvs.empty()) {
      sink.putFloat(arrays._uvs[i].x);
      sink.putFloat(arrays._uvs[i].y);
    }
    sink.endRecord();
  }
  const std::vector<std::uint32_t>& indices = arrays._triangleIndices;
  for (std::size_t o = 0; o < indices.size(); o += 3) {
    // Every face is written as a three-entry list.
    sink.putCount(3);
    sink.putIndex(indices[o]);
    sink.putIndex(indices[o + 1]);
    sink.putIndex(indices[o + 2]);
    sink.endRecord();
  }
}

}  // namespace

int formatPly(const MeshArrays& arrays, const std::vector<glm::vec3>& colors, PlyEncoding encoding, std::string& out,
              PlyColorType colorType) {
  // out is cleared first, so a count mismatch leaves it empty.
  out.clear();
  const std::size_t count = arrays._positions.size();
  // Normals must match positions exactly, while colors and uvs may be empty or match. A remainder
  // in the index count would leave a partial face.
  if (arrays._normals.size() != count || (!arrays._uvs.empty() && arrays._uvs.size() != count) ||
      (!colors.empty() && colors.size() != count) || arrays._triangleIndices.size() % 3 != 0) {
    return kPlyCountMismatch;
  }
  const std::size_t floatsPerVertex = 6 + (colors.empty() ? 0 : 3) + (arrays._uvs.empty() ? 0 : 2);
  // Fourteen chars per ASCII value is only an estimate for reserve, and the string still grows if
  // the text runs longer. Each face is counted as four values: the count and three indices.
  const std::size_t bytesPerValue = encoding == PlyEncoding::Ascii ? 14 : 4;
  out.reserve(512 + count * floatsPerVertex * bytesPerValue + arrays._triangleIndices.size() / 3 * 4 * bytesPerValue);
  appendHeader(out, arrays, !colors.empty(), colorType, encoding);
  if (encoding == PlyEncoding::Ascii) {
    AsciiSink sink(out);
    appendBody(sink, arrays, colors, colorType);
  } else {
    BinarySink sink(out, encoding == PlyEncoding::BinaryBigEndian);
    appendBody(sink, arrays, colors, colorType);
  }
  return kPlyOk;
}
