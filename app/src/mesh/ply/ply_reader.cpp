#include <array>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "mesh/ply.h"
#include "ply_header.h"
#include "ply_sources.h"

namespace {

// What a property of the file is read into.
enum class Role { Skip, X, Y, Z, NX, NY, NZ, S, T, Red, Green, Blue, Indices };

struct Layout {
  const PlyElement* vertex = nullptr;
  const PlyElement* face = nullptr;
  std::vector<Role> vertexRoles;
  std::vector<Role> faceRoles;
  bool hasNormals = false;
  bool hasUvs = false;
  bool hasColors = false;
  // Integer colours run from 0 to their type's largest value, floating-point ones from 0 to 1.
  float colorScale = 1.0f;
};

// What one step of a colour property's type is worth, full colour being 1.
float colorUnit(PlyType type) {
  switch (type) {
    case PlyType::Int8:
      return 1.0f / 127.0f;
    case PlyType::UInt8:
      return 1.0f / 255.0f;
    case PlyType::Int16:
      return 1.0f / 32767.0f;
    case PlyType::UInt16:
      return 1.0f / 65535.0f;
    case PlyType::Int32:
      return static_cast<float>(1.0 / 2147483647.0);
    case PlyType::UInt32:
      return static_cast<float>(1.0 / 4294967295.0);
    case PlyType::Float32:
    case PlyType::Float64:
      break;
  }
  return 1.0f;
}

// Finds the requested properties; a group of properties is used only when all of it is there. On failure
// `failure` names what is missing.
int planLayout(const PlyHeader& header, Layout& layout, std::string& failure) {
  layout.vertex = header.find("vertex");
  layout.face = header.find("face");
  if (layout.vertex == nullptr || layout.face == nullptr) {
    failure = layout.vertex == nullptr ? "no element vertex" : "no element face";
    return kPlyMissingElement;
  }
  auto scalar = [](const PlyElement& element, std::string_view name) {
    const int i = element.find(name);
    return i >= 0 && !element.properties[static_cast<std::size_t>(i)].isList ? i : -1;
  };
  const PlyElement& vertex = *layout.vertex;
  layout.vertexRoles.assign(vertex.properties.size(), Role::Skip);
  auto assign = [&](std::initializer_list<std::pair<std::string_view, Role>> group) {
    for (const auto& [name, role] : group) {
      if (scalar(vertex, name) < 0) {
        return false;
      }
    }
    for (const auto& [name, role] : group) {
      layout.vertexRoles[static_cast<std::size_t>(scalar(vertex, name))] = role;
    }
    return true;
  };
  if (!assign({{"x", Role::X}, {"y", Role::Y}, {"z", Role::Z}})) {
    for (std::string_view name : {"x", "y", "z"}) {
      if (scalar(vertex, name) < 0) {
        failure = "element vertex has no property " + std::string(name) + " of a single value";
        break;
      }
    }
    return kPlyMissingProperty;
  }
  layout.hasNormals = assign({{"nx", Role::NX}, {"ny", Role::NY}, {"nz", Role::NZ}});
  layout.hasUvs = assign({{"s", Role::S}, {"t", Role::T}});
  layout.hasColors = assign({{"red", Role::Red}, {"green", Role::Green}, {"blue", Role::Blue}});
  if (layout.hasColors) {
    layout.colorScale = colorUnit(vertex.properties[static_cast<std::size_t>(vertex.find("red"))].type);
  }

  // Both spellings of the face list are in wide use; the first that is a list wins.
  const PlyElement& face = *layout.face;
  int indices = -1;
  for (std::string_view name : {"vertex_indices", "vertex_index"}) {
    const int i = face.find(name);
    if (indices < 0 && i >= 0 && face.properties[static_cast<std::size_t>(i)].isList) {
      indices = i;
    }
  }
  if (indices < 0) {
    failure = "element face has no list property vertex_indices or vertex_index";
    return kPlyMissingProperty;
  }
  layout.faceRoles.assign(face.properties.size(), Role::Skip);
  layout.faceRoles[static_cast<std::size_t>(indices)] = Role::Indices;
  if (vertex.count > std::numeric_limits<std::uint32_t>::max()) {
    failure = "element vertex: " + std::to_string(vertex.count) + " vertices are more than 32-bit indices can name";
    return kPlyInvalidFile;
  }
  return kPlyOk;
}

float toFloat(double value) {
  // Out-of-range conversions are undefined; a file may hold doubles beyond float's range.
  if (value > std::numeric_limits<float>::max()) {
    return std::numeric_limits<float>::infinity();
  }
  if (value < -std::numeric_limits<float>::max()) {
    return -std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(value);
}

void store(Role role, double value, std::size_t record, float colorScale, MeshData& data) {
  switch (role) {
    case Role::X:
      data.positions[record].x = toFloat(value);
      break;
    case Role::Y:
      data.positions[record].y = toFloat(value);
      break;
    case Role::Z:
      data.positions[record].z = toFloat(value);
      break;
    case Role::NX:
      data.normals[record].x = toFloat(value);
      break;
    case Role::NY:
      data.normals[record].y = toFloat(value);
      break;
    case Role::NZ:
      data.normals[record].z = toFloat(value);
      break;
    case Role::S:
      data.uvs[record].x = toFloat(value);
      break;
    case Role::T:
      data.uvs[record].y = toFloat(value);
      break;
    case Role::Red:
      data.colors[record].r = toFloat(value) * colorScale;
      break;
    case Role::Green:
      data.colors[record].g = toFloat(value) * colorScale;
      break;
    case Role::Blue:
      data.colors[record].b = toFloat(value) * colorScale;
      break;
    case Role::Skip:
    case Role::Indices:
      break;
  }
}

// Where face lists go: the fan triangles of every face, and what went wrong with which face.
struct FaceSink {
  std::uint64_t vertexCount;  // as the header declares it; every index must be below it
  std::vector<std::uint32_t>& triangleIndices;
  std::vector<std::uint32_t> polygon;  // reused for each face
  std::string& failure;
};

// An index as a failure names it: whole numbers without a fraction, anything else as it came.
std::string numberText(double value) {
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    return std::to_string(static_cast<std::int64_t>(value));
  }
  std::ostringstream text;
  text << value;
  return text.str();
}

template <class Source>
int readIndex(Source& source, PlyType type, const FaceSink& sink, std::uint32_t& index) {
  double value = 0.0;
  if (const int status = source.read(type, value); status != kPlyOk) {
    return status;
  }
  if (!(value >= 0.0 && value < static_cast<double>(sink.vertexCount) && value == std::floor(value))) {
    sink.failure = "index " + numberText(value) + " is not one of the " + std::to_string(sink.vertexCount) +
                   " vertices (counting from 0)";
    return kPlyInvalidFile;
  }
  index = static_cast<std::uint32_t>(value);
  return kPlyOk;
}

// A face of n indices becomes the fan (i0, ik, ik+1), k = 1 .. n - 2, which keeps the polygon's winding
// and is exact for the convex polygons modelling tools write.
template <class Source>
int readFace(Source& source, const PlyProperty& property, std::uint64_t count, FaceSink& sink) {
  if (count < 3) {
    sink.failure = std::to_string(count) + " indices; a face needs at least 3";
    return kPlyCountMismatch;
  }
  sink.polygon.resize(count);
  for (std::uint32_t& index : sink.polygon) {
    if (const int status = readIndex(source, property.type, sink, index); status != kPlyOk) {
      return status;
    }
  }
  for (std::size_t k = 1; k + 1 < sink.polygon.size(); ++k) {
    sink.triangleIndices.insert(sink.triangleIndices.end(), {sink.polygon[0], sink.polygon[k], sink.polygon[k + 1]});
  }
  return kPlyOk;
}

template <class Source>
int readList(Source& source, const PlyProperty& property, Role role, FaceSink& faces) {
  double countValue = 0.0;
  if (const int status = source.read(property.countType, countValue); status != kPlyOk) {
    return status;
  }
  if (countValue < 0.0) {
    faces.failure = "a list count of " + numberText(countValue);
    return Source::kBadValue;
  }
  const auto count = static_cast<std::uint64_t>(countValue);
  if (!source.holds(count, property.type)) {
    faces.failure = "a list of " + std::to_string(count) + " items runs past the end of the data";
    return Source::kShortData;
  }
  if (role != Role::Indices) {
    return source.skip(count, property.type);
  }
  return readFace(source, property, count, faces);
}

// "line 12, vertex 3 (counting from 0), property z" in ASCII; binary records have no lines, so there it
// starts at the element.
template <class Source>
std::string recordPlace(const Source& source, const PlyElement& element, std::uint64_t record,
                        const PlyProperty* property) {
  std::string place = source.place();
  place += (place.empty() ? "" : ", ") + element.name + " " + std::to_string(record) + " (counting from 0)";
  if (property != nullptr) {
    place += ", property " + property->name;
  }
  return place;
}

template <class Source>
int readRecord(Source& source, const PlyElement& element, const std::vector<Role>* roles, float colorScale,
               std::uint64_t record, MeshData& data, FaceSink& faces, const PlyProperty*& property) {
  if (const int status = source.beginRecord(); status != kPlyOk) {
    return status;
  }
  for (std::size_t p = 0; p < element.properties.size(); ++p) {
    property = &element.properties[p];
    const Role role = roles != nullptr ? (*roles)[p] : Role::Skip;
    int status = kPlyOk;
    if (property->isList) {
      status = readList(source, *property, role, faces);
    } else {
      double value = 0.0;
      status = source.read(property->type, value);
      store(role, value, record, colorScale, data);
    }
    if (status != kPlyOk) {
      return status;
    }
  }
  property = nullptr;
  return source.endRecord();
}

// Tells the observer what fraction of the data is parsed every kRecordsPerReport records of an element:
// a few thousand records take well under a millisecond even in ASCII, so the bar moves and a cancel is
// heard at once, while the test of the record counter the loop keeps anyway costs nothing measurable
// next to reading the record.
class ParseProgress {
 public:
  static constexpr std::uint64_t kRecordsPerReport = 4096;

  ParseProgress(ProgressObserver* observer, std::size_t dataBytes) : _observer(observer), _dataBytes(dataBytes) {}

  // After record `record` of an element: whether to go on.
  template <class Source>
  bool recordDone(std::uint64_t record, const Source& source) const {
    if (record % kRecordsPerReport != kRecordsPerReport - 1 || _observer == nullptr) {
      return true;
    }
    return _observer->report(
        1.0f - static_cast<float>(static_cast<double>(source.remaining()) / static_cast<double>(_dataBytes)));
  }

 private:
  ProgressObserver* _observer;
  std::size_t _dataBytes;  // never 0 when a record was read
};

template <class Source>
int readElements(const PlyHeader& header, const Layout& layout, Source& source, MeshData& data, std::string& failure,
                 const ParseProgress& progress) {
  FaceSink faces{layout.vertex->count, data.triangleIndices, {}, failure};
  for (const PlyElement& element : header.elements) {
    if (element.properties.empty()) {
      continue;
    }
    if (!source.holds(element.count, element)) {
      failure = "element " + element.name + ": " + std::to_string(element.count) +
                " records declared, more than the rest of the file can hold";
      return Source::kShortData;
    }
    const std::vector<Role>* roles = nullptr;
    if (&element == layout.vertex) {
      roles = &layout.vertexRoles;
      data.positions.resize(element.count);
      data.normals.resize(layout.hasNormals ? element.count : 0);
      data.uvs.resize(layout.hasUvs ? element.count : 0);
      data.colors.resize(layout.hasColors ? element.count : 0);
    } else if (&element == layout.face) {
      roles = &layout.faceRoles;
      data.triangleIndices.reserve(3 * element.count);
    }
    for (std::uint64_t record = 0; record < element.count; ++record) {
      const PlyProperty* property = nullptr;
      if (const int status = readRecord(source, element, roles, layout.colorScale, record, data, faces, property);
          status != kPlyOk) {
        // The face check words its own failure; the source says what else went wrong.
        const std::string& what = failure.empty() ? source.problem() : failure;
        failure = recordPlace(source, element, record, property) + ": " + what;
        return status;
      }
      if (!progress.recordDone(record, source)) {
        return kPlyCancelled;
      }
    }
  }
  return kPlyOk;
}

int parseInto(std::string_view bytes, MeshData& data, PlyReadNotes& notes, ProgressObserver* observer) {
  PlyHeader header;
  if (const int status = parsePlyHeader(bytes, header); status != kPlyOk) {
    notes.failure = std::move(header.failure);
    return status;
  }
  notes.skippedHeaderLines = std::move(header.skippedLines);
  Layout layout;
  if (const int status = planLayout(header, layout, notes.failure); status != kPlyOk) {
    return status;
  }
  const std::string_view body = bytes.substr(header.dataOffset);
  ParseProgress progress(observer, body.size());
  int status = kPlyOk;
  if (header.encoding == PlyEncoding::Ascii) {
    AsciiSource source(body, header.lineCount + 1);
    status = readElements(header, layout, source, data, notes.failure, progress);
  } else {
    BinarySource source(body, header.encoding == PlyEncoding::BinaryBigEndian);
    status = readElements(header, layout, source, data, notes.failure, progress);
  }
  return status;
}

}  // namespace

int parsePly(std::string_view bytes, MeshData& data, PlyReadNotes& notes, ProgressObserver* progress) {
  notes = PlyReadNotes{};
  MeshData parsed;
  const int status = parseInto(bytes, parsed, notes, progress);
  data = status == kPlyOk ? std::move(parsed) : MeshData{};
  return status;
}

int parsePly(std::string_view bytes, MeshData& data) {
  PlyReadNotes ignored;
  return parsePly(bytes, data, ignored);
}
