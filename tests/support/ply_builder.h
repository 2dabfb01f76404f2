// Small PLY files written the way other tools write them, built field by field in a test: any vertex
// properties of any scalar type, any face list name, free header lines, polygons of any size, in each
// of the three encodings.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// One value as a PLY file of that format stores it: in ASCII followed by a space, in binary packed in the
// format's byte order.
template <class T>
void appendPlyValue(std::string& out, const std::string& format, T value) {
  if (format == "ascii") {
    std::ostringstream text;
    text.precision(17);
    text << +value << ' ';
    out += text.str();
    return;
  }
  char raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));
  if ((format == "binary_big_endian") != (std::endian::native == std::endian::big)) {
    std::reverse(raw, raw + sizeof(T));
  }
  out.append(raw, sizeof(T));
}

struct PlyColumn {
  std::string type;  // a PLY scalar type name, e.g. "uchar" or "float64"
  std::string name;
};

struct PlyBuilder {
  std::vector<std::string> headerLines;  // put after the format line, e.g. comments or free text
  std::vector<PlyColumn> vertexColumns = {{"float", "x"}, {"float", "y"}, {"float", "z"}};
  std::vector<std::vector<double>> vertices;  // one value per column
  std::string faceList = "vertex_indices";
  std::vector<std::vector<std::uint32_t>> faces;

  // format: "ascii", "binary_little_endian" or "binary_big_endian". Face lists are uchar counts of int.
  std::string bytes(const std::string& format) const {
    std::string out = "ply\nformat " + format + " 1.0\n";
    for (const std::string& line : headerLines) {
      out += line + "\n";
    }
    out += "element vertex " + std::to_string(vertices.size()) + "\n";
    for (const PlyColumn& column : vertexColumns) {
      out += "property " + column.type + " " + column.name + "\n";
    }
    out += "element face " + std::to_string(faces.size()) + "\nproperty list uchar int " + faceList + "\nend_header\n";
    for (const std::vector<double>& vertex : vertices) {
      for (std::size_t c = 0; c < vertexColumns.size(); ++c) {
        put(out, format, vertexColumns[c].type, vertex[c]);
      }
      endRecord(out, format);
    }
    for (const std::vector<std::uint32_t>& face : faces) {
      put(out, format, "uchar", static_cast<double>(face.size()));
      for (std::uint32_t index : face) {
        put(out, format, "int", index);
      }
      endRecord(out, format);
    }
    return out;
  }

 private:
  static void endRecord(std::string& out, const std::string& format) {
    if (format == "ascii") {
      out += '\n';
    }
  }

  template <class T>
  static void putAs(std::string& out, const std::string& format, double value) {
    appendPlyValue(out, format, static_cast<T>(value));
  }

  static void put(std::string& out, const std::string& format, const std::string& type, double value) {
    if (type == "char" || type == "int8") {
      putAs<std::int8_t>(out, format, value);
    } else if (type == "uchar" || type == "uint8") {
      putAs<std::uint8_t>(out, format, value);
    } else if (type == "short" || type == "int16") {
      putAs<std::int16_t>(out, format, value);
    } else if (type == "ushort" || type == "uint16") {
      putAs<std::uint16_t>(out, format, value);
    } else if (type == "int" || type == "int32") {
      putAs<std::int32_t>(out, format, value);
    } else if (type == "uint" || type == "uint32") {
      putAs<std::uint32_t>(out, format, value);
    } else if (type == "float" || type == "float32") {
      putAs<float>(out, format, value);
    } else {
      putAs<double>(out, format, value);
    }
  }
};

// A grid of (n + 1) x (n + 1) vertices over [0, n]^2 with z = slopeX x + slopeY y, no normals, its n x n
// cells as counter-clockwise quads (seen from +z) when quads is set, else as two triangles each.
inline PlyBuilder gridPly(int n, double slopeX, double slopeY, bool quads) {
  PlyBuilder file;
  for (int y = 0; y <= n; ++y) {
    for (int x = 0; x <= n; ++x) {
      file.vertices.push_back({double(x), double(y), slopeX * x + slopeY * y});
    }
  }
  const auto at = [n](int x, int y) { return static_cast<std::uint32_t>(y * (n + 1) + x); };
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      if (quads) {
        file.faces.push_back({at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y + 1)});
      } else {
        file.faces.push_back({at(x, y), at(x + 1, y), at(x + 1, y + 1)});
        file.faces.push_back({at(x, y), at(x + 1, y + 1), at(x, y + 1)});
      }
    }
  }
  return file;
}

}  // namespace testsupport
