/*
 * Round-trip and edge-case tests for the PLY writer and reader. formatPly output in ASCII, binary
 * little-endian and binary big-endian is parsed back with parsePly and compared array by array
 * against the fixture mesh. Further tests cover colour scaling between float and integer types,
 * every scalar type for coordinates and indices, and skipping properties and elements the reader
 * does not use. The remaining tests cover the file functions: console reporting, refusal of
 * non-regular files, and a failed save keeping the old file.
 */
#include "mesh/ply.h"

#include <filesystem>
#include <fstream>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <assimp/scene.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <assimp/Importer.hpp>
#include <glm/vec3.hpp>

#include "mesh/mesh_fixtures.h"
#include "support/ply_builder.h"

namespace {

// Uses exact equality with no tolerance. Colours are not compared here.
void expectSameData(const MeshData& actual, const MeshData& expected) {
  EXPECT_EQ(actual.positions, expected.positions);
  EXPECT_EQ(actual.normals, expected.normals);
  EXPECT_EQ(actual.uvs, expected.uvs);
  EXPECT_EQ(actual.triangleIndices, expected.triangleIndices);
}

// Aggregate initialisation in field order: positions, normals, uvs, triangle indices. Colours stay
// empty.
MeshData dataOf(const HalfEdgeMesh& mesh) {
  return {mesh._positions, mesh._normals, mesh._uvs, mesh._triangleIndices};
}

// EXPECT records a formatting failure but still returns the bytes, so the caller's own checks run
// and report too.
std::string format(const HalfEdgeMesh& mesh, PlyEncoding encoding, const std::vector<glm::vec3>& colors = {}) {
  std::string bytes;
  EXPECT_EQ(formatPly(mesh.arrays(), colors, encoding, bytes), kPlyOk);
  return bytes;
}

// Binary mode returns the bytes unchanged. A file that cannot be opened gives an empty string.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(Ply, AsciiLayoutIsPrintedFieldByField) {
  const auto mesh = fixtures::singleTriangle();
  // Default colours are written as float properties. Each ASCII record is its values, each
  // followed by one space, in the order x y z nx ny nz red green blue.
  const std::string text = format(*mesh, PlyEncoding::Ascii, {{1, 0.5f, 0}, {0, 0, 0}, {0.25f, 0, 1}});
  EXPECT_EQ(text,
            "ply\nformat ascii 1.0\nelement vertex 3\n"
            "property float x\nproperty float y\nproperty float z\n"
            "property float nx\nproperty float ny\nproperty float nz\n"
            "property float red\nproperty float green\nproperty float blue\n"
            "element face 1\nproperty list uchar uint vertex_indices\nend_header\n"
            "0 0 0 0 0 1 1 0.5 0 \n"
            "1 0 0 0 0 1 0 0 0 \n"
            "0 1 0 0 0 1 0.25 0 1 \n"
            "3 0 1 2 \n");
}

// Positions of a petal modelled in metres, far from the origin, or tiny: every float reads back as the
// same float, in ASCII as in binary.
TEST(Ply, AsciiNumbersReadBackToTheSameFloats) {
  // Exact equality needs the ASCII writer to print enough digits (up to nine significant for a
  // float) to round-trip values that are tiny, huge or not exactly representable.
  const std::vector<glm::vec3> positions = {
      {1234.5678f, -0.000123456789f, 3.0e-8f}, {0.1f, 0.2f, 0.3f}, {-98765.43f, 1.0f / 3.0f, 2.0e7f}};
  const std::vector<glm::vec3> normals(3, glm::vec3(0.0f, 0.0f, 1.0f));
  const std::vector<std::uint32_t> triangle = {0, 1, 2};
  // Empty uvs mean no s and t properties are written.
  const std::vector<glm::vec2> noUvs;
  const MeshArrays arrays{positions, normals, noUvs, triangle};
  std::string bytes;
  ASSERT_EQ(formatPly(arrays, {}, PlyEncoding::Ascii, bytes), kPlyOk);
  MeshData data;
  ASSERT_EQ(parsePly(bytes, data), kPlyOk);
  EXPECT_EQ(data.positions, positions);
}

TEST(Ply, EveryEncodingReadsBackTheSameArrays) {
  const auto mesh = fixtures::seamQuad();
  for (PlyEncoding encoding : {PlyEncoding::Ascii, PlyEncoding::BinaryLittleEndian, PlyEncoding::BinaryBigEndian}) {
    SCOPED_TRACE(static_cast<int>(encoding));
    const std::string bytes = format(*mesh, encoding);
    MeshData data;
    ASSERT_EQ(parsePly(bytes, data), kPlyOk);
    expectSameData(data, dataOf(*mesh));
  }
  // Saved as binary, the file says so.
  EXPECT_NE(format(*mesh, PlyEncoding::BinaryLittleEndian).find("format binary_little_endian 1.0\n"),
            std::string::npos);
}

TEST(Ply, ColoursComeBackInZeroToOneWhateverTheirType) {
  const auto mesh = fixtures::singleTriangle();
  const std::vector<glm::vec3> written{{1, 0.5f, 0}, {0, 0, 0}, {0.25f, 0.125f, 1}};
  for (PlyEncoding encoding : {PlyEncoding::Ascii, PlyEncoding::BinaryLittleEndian, PlyEncoding::BinaryBigEndian}) {
    MeshData data;
    // Float colours come back exactly in every encoding.
    ASSERT_EQ(parsePly(format(*mesh, encoding, written), data), kPlyOk);
    EXPECT_EQ(data.colors, written) << static_cast<int>(encoding);
    // As bytes: within half a 255th, out-of-range values clamped.
    std::string bytes;
    // Worked values for byte colours: each value is scaled by 255, rounded and clamped. So 1.5
    // gives 255, which reads back as 1; 0.5 gives 127.5, which rounds to 128; -0.2 gives 0; 0.25
    // gives 63.75, rounding to 64; 0.125 gives 31.875, rounding to 32.
    ASSERT_EQ(formatPly(mesh->arrays(), {{1.5f, 0.5f, -0.2f}, {0, 0, 0}, {0.25f, 0.125f, 1}}, encoding, bytes,
                        PlyColorType::UChar),
              kPlyOk);
    EXPECT_NE(bytes.find("property uchar red\nproperty uchar green\nproperty uchar blue\n"), std::string::npos);
    // This reuses data. The colours checked next must be the ones from this parse, not the ones
    // left by the float read.
    ASSERT_EQ(parsePly(bytes, data), kPlyOk);
    const std::vector<glm::vec3> expected{{1, 128 / 255.0f, 0}, {0, 0, 0}, {64 / 255.0f, 32 / 255.0f, 1}};
    for (std::size_t v = 0; v < 3; ++v) {
      for (int c = 0; c < 3; ++c) {
        EXPECT_FLOAT_EQ(data.colors[v][c], expected[v][c]) << v << " " << c;
      }
    }
  }
  struct Row {
    const char* type;
    const char* values;  // red green blue of the one vertex
    glm::vec3 expected;
  };
  // Integer colours are divided by their type's maximum: 51 / 255 = 0.2 and 13107 / 65535 = 0.2.
  // Doubles are taken as they are.
  const Row rows[] = {
      {"uchar", "255 51 0", {1.0f, 0.2f, 0.0f}},
      {"ushort", "65535 0 13107", {1.0f, 0.0f, 0.2f}},
      {"double", "0.5 1 0.25", {0.5f, 1.0f, 0.25f}},
  };
  for (const Row& row : rows) {
    const std::string type = row.type;
    // All three vertices carry the same colour values. The file has no normals.
    const std::string file =
        "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
        "property float z\nproperty " +
        type + " red\nproperty " + type + " green\nproperty " + type +
        " blue\nelement face 1\nproperty list uchar uint vertex_indices\nend_header\n"
        "0 0 0 " +
        row.values + "\n1 0 0 " + row.values + "\n0 1 0 " + row.values + "\n3 0 1 2\n";
    MeshData data;
    ASSERT_EQ(parsePly(file, data), kPlyOk) << type;
    ASSERT_EQ(data.colors.size(), 3u) << type;
    for (int c = 0; c < 3; ++c) {
      // Only the third vertex is checked, which shows that colours are read for every record, not
      // only the first.
      EXPECT_FLOAT_EQ(data.colors[2][c], row.expected[c]) << type;
    }
  }
}

// What most other tools read: binary with 8-bit colours. Assimp, reading the same file, finds the colours
// this reader finds.
TEST(Ply, ByteColoursReadTheSameHereAndInAssimp) {
  const auto mesh = fixtures::seamQuad();
  std::vector<glm::vec3> colors;
  // For the six vertices, i / 7 stays at or below 5/7 and 1 - i / 5 at or above 0. No value needs
  // clamping, so any difference comes from rounding alone.
  for (std::size_t i = 0; i < mesh->_positions.size(); ++i) {
    colors.emplace_back(static_cast<float>(i) / 7.0f, 1.0f - static_cast<float>(i) / 5.0f, 0.3f);
  }
  std::string bytes;
  ASSERT_EQ(formatPly(mesh->arrays(), colors, PlyEncoding::BinaryLittleEndian, bytes, PlyColorType::UChar), kPlyOk);
  MeshData ours;
  ASSERT_EQ(parsePly(bytes, ours), kPlyOk);
  Assimp::Importer importer;
  // Flags 0 request no post-processing steps, so Assimp keeps the vertices in file order and they
  // can be compared index by index.
  const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), 0, "ply");
  ASSERT_NE(scene, nullptr) << importer.GetErrorString();
  ASSERT_EQ(scene->mNumMeshes, 1u);
  const aiMesh& theirs = *scene->mMeshes[0];
  ASSERT_TRUE(theirs.HasVertexColors(0));
  ASSERT_EQ(theirs.mNumVertices, ours.colors.size());
  for (unsigned v = 0; v < theirs.mNumVertices; ++v) {
    const aiColor4D& c = theirs.mColors[0][v];
    // Both readers must agree to within 1e-6.
    EXPECT_NEAR(c.r, ours.colors[v].r, 1e-6f) << v;
    EXPECT_NEAR(c.g, ours.colors[v].g, 1e-6f) << v;
    EXPECT_NEAR(c.b, ours.colors[v].b, 1e-6f) << v;
    // Only red is compared with what was written. Rounding to the nearest byte moves it by at most
    // half a 255th.
    EXPECT_NEAR(ours.colors[v].r, colors[v].r, 0.5f / 255.0f) << v;
  }
}

TEST(Ply, CrlfLineEndsLoadLikeLineFeeds) {
  const auto mesh = fixtures::seamQuad();
  std::string crlf;
  for (char c : format(*mesh, PlyEncoding::Ascii)) {
    // Every line feed becomes a carriage return and line feed, the header's included.
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  MeshData data;
  ASSERT_EQ(parsePly(crlf, data), kPlyOk);
  expectSameData(data, dataOf(*mesh));
}

// A file of one triangle whose coordinates and indices are all stored with one scalar type.
struct TypedFile {
  // Its integer value indexes kNames.
  PlyEncoding encoding;
  std::string bytes;

  // The order must match PlyEncoding's values, since header and put index this array with the
  // encoding cast to int.
  static constexpr const char* kNames[] = {"ascii", "binary_little_endian", "binary_big_endian"};

  // The face list uses listType for both its count and its indices.
  void header(const std::string& type, const std::string& listType) {
    bytes = "ply\nformat " + std::string(kNames[static_cast<int>(encoding)]) + " 1.0\ncomment typed\n";
    bytes += "element vertex 3\nproperty " + type + " x\nproperty " + type + " y\nproperty " + type + " z\n";
    bytes += "element face 1\nproperty list " + listType + " " + listType + " vertex_indices\nend_header\n";
  }
  template <class T>
  void put(T value) {
    // The value is written in the encoding named by the header, in its own C type.
    testsupport::appendPlyValue(bytes, kNames[static_cast<int>(encoding)], value);
  }
  // An ASCII record is one line.
  void endRecord() {
    // Binary records follow one another with no separator.
    if (encoding == PlyEncoding::Ascii) {
      bytes += '\n';
    }
  }
};

struct TypeCase {
  const char* name;
  double value;  // the first coordinate; the others are 0 and 1
  // Points to putAs for the C type matching the name. Aliases such as char and int8 share one C
  // type.
  void (*put)(TypedFile&, double);
};

template <class T>
void putAs(TypedFile& file, double value) {
  file.put(static_cast<T>(value));
}

TEST(Ply, EveryScalarTypeConverts) {
  // The values sit at or near each type's limits. 16777216 is 2^24, the largest range in which a
  // float holds every integer, so it converts exactly. The doubles 0.1 and -1e-3 must read back as
  // their nearest float.
  const TypeCase rows[] = {
      {"char", -100, putAs<std::int8_t>},
      {"int8", 100, putAs<std::int8_t>},
      {"uchar", 200, putAs<std::uint8_t>},
      {"uint8", 255, putAs<std::uint8_t>},
      {"short", -30000, putAs<std::int16_t>},
      {"int16", 30000, putAs<std::int16_t>},
      {"ushort", 60000, putAs<std::uint16_t>},
      {"uint16", 65535, putAs<std::uint16_t>},
      {"int", -2000000, putAs<std::int32_t>},
      {"int32", 2000000, putAs<std::int32_t>},
      {"uint", 4000000, putAs<std::uint32_t>},
      {"uint32", 16777216, putAs<std::uint32_t>},
      {"float", 1.5, putAs<float>},
      {"float32", -0.25, putAs<float>},
      {"double", 0.1, putAs<double>},
      {"float64", -1e-3, putAs<double>},
  };
  for (PlyEncoding encoding : {PlyEncoding::Ascii, PlyEncoding::BinaryLittleEndian, PlyEncoding::BinaryBigEndian}) {
    for (const TypeCase& row : rows) {
      SCOPED_TRACE(std::string(row.name) + " in encoding " + std::to_string(static_cast<int>(encoding)));
      // Names containing "float", and "double", are the floating types. Every other name is
      // integral.
      const bool integral =
          std::string(row.name).find("float") == std::string::npos && std::string(row.name) != "double";
      TypedFile file{encoding, {}};
      // Floating rows fall back to uchar for the list, since a float list count is refused with
      // kPlyPropertyCommand.
      file.header(row.name, integral ? row.name : "uchar");
      // Each vertex is written one coordinate at a time, in the row's type.
      for (const glm::dvec3& v : {glm::dvec3(row.value, 0, 1), glm::dvec3(0, 1, 1), glm::dvec3(1, 0, 0)}) {
        for (int axis = 0; axis < 3; ++axis) {
          row.put(file, v[axis]);
        }
        file.endRecord();
      }
      if (integral) {
        // The face record is written as count 3, then indices 2, 0, 1, all in the row's own type.
        for (double v : {3.0, 2.0, 0.0, 1.0}) {
          row.put(file, v);
        }
      } else {
        // For floating rows, the face is written as uchar count and indices, matching the header.
        for (std::uint8_t v : {3, 2, 0, 1}) {
          file.put(v);
        }
      }
      file.endRecord();
      MeshData data;
      ASSERT_EQ(parsePly(file.bytes, data), kPlyOk);
      // Each expected coordinate is compared after the same float conversion that the reader
      // applies.
      EXPECT_THAT(data.positions, ::testing::ElementsAre(glm::vec3(static_cast<float>(row.value), 0, 1),
                                                         glm::vec3(0, 1, 1), glm::vec3(1, 0, 0)));
      EXPECT_THAT(data.triangleIndices, ::testing::ElementsAre(2, 0, 1));
      // Only x, y and z are declared, so normals and uvs stay empty.
      EXPECT_TRUE(data.normals.empty());
      EXPECT_TRUE(data.uvs.empty());
    }
  }
}

TEST(Ply, MissingOptionalGroupsComeOutEmptyAndOtherDataIsSkipped) {
  // Properties are picked by name, so red may sit between x and y. nx and ny without nz, and s
  // without t, are incomplete groups. The edge element ("2 0 1 -7") and the face's extra list ("2
  // 0.5 0.25") must be read by their declared types and dropped.
  const std::string file =
      "ply\nformat ascii 1.0\nobj_info made by hand\n"
      "element vertex 3\nproperty float x\nproperty uchar red\nproperty float y\nproperty float z\n"
      "property float nx\nproperty float ny\nproperty float s\n"
      "element edge 1\nproperty list uchar int ends\nproperty short weight\n"
      "element face 1\nproperty list uchar uint vertex_indices\nproperty list int float extra\n"
      "end_header\n"
      "0 255 0 0 0 0 0.5\n1 1 0 0 0 0 0.5\n0 2 1 0 0 0 0.5\n"
      "2 0 1 -7\n"
      "3 0 1 2 2 0.5 0.25\n";
  MeshData data;
  ASSERT_EQ(parsePly(file, data), kPlyOk);
  EXPECT_THAT(data.positions, ::testing::ElementsAre(glm::vec3(0, 0, 0), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)));
  EXPECT_THAT(data.triangleIndices, ::testing::ElementsAre(0, 1, 2));
  // nz, t, green and blue are missing, so neither normals nor uvs nor colours are half-read.
  EXPECT_TRUE(data.normals.empty());
  EXPECT_TRUE(data.uvs.empty());
  EXPECT_TRUE(data.colors.empty());
  // The mesh constructor rejects data without normals by throwing std::invalid_argument.
  try {
    HalfEdgeMesh mesh(data.positions, data.normals, data.uvs, data.triangleIndices);
    ADD_FAILURE() << "built a mesh without normals";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Mesh has no normals.");
  }
}

TEST(Ply, FileFunctionsReportOnTheConsole) {
  const auto mesh = fixtures::seamQuad();
  const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "orvessa_console.ply";
  ::testing::internal::CaptureStdout();
  const int saved = savePly(path.string(), mesh->arrays(), {}, false);
  MeshData data;
  const int loaded = loadPly(path.string(), data);
  const int missing = loadPly((path.parent_path() / "no_such_file.ply").string(), data);
  const int folder = loadPly(path.parent_path().string(), data);
  const int unwritable = savePly((path.parent_path() / "no_such_dir" / "x.ply").string(), mesh->arrays(), {}, false);
  // A failed load adds the last path component and a reason. The failed save to a missing folder
  // adds nothing after its message.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "MSH_PLY: No errors.\nMSH_PLY: No errors.\n"
            "MSH_PLY: File was not open. Please open file first. no_such_file.ply: No such file or directory\n"
            "MSH_PLY: File was not open. Please open file first. " +
                path.parent_path().filename().string() +
                ": is a folder\n"
                "MSH_PLY: File was not open. Please open file first.\n");
  EXPECT_EQ(saved, kPlyOk);
  EXPECT_EQ(loaded, kPlyOk);
  EXPECT_EQ(missing, kPlyFileNotOpen);
  EXPECT_EQ(folder, kPlyFileNotOpen);
  EXPECT_EQ(unwritable, kPlyFileNotOpen);
  // The folder load failed after a successful load. data is still empty, so a failed load clears
  // what an earlier one left.
  EXPECT_TRUE(data.positions.empty());
  std::filesystem::remove(path);
}

// Only regular files are read: a device without an end would be read until memory runs out, and a
// pipe without a writer would block the caller forever.
TEST(Ply, OnlyRegularFilesAreReadAndARefusalNamesTheFile) {
  const std::filesystem::path fifo = std::filesystem::path(::testing::TempDir()) / "orvessa_pipe.ply";
  std::filesystem::remove(fifo);
  // mkfifo with mode 0600 creates the pipe. Any leftover from an earlier run was removed just
  // before.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* detail;
  } cases[] = {
      {"/dev/zero", "zero: not a regular file"},
      {fifo.string(), "orvessa_pipe.ply: not a regular file"},
      {"/proc/self", "self: is a folder"},
      {"/no/such/petal.ply", "petal.ply: No such file or directory"},
  };
  // The cases are a character device, the pipe, a path reaching a folder through /proc, and a
  // missing path.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.path);
    MeshData data;
    PlyReadNotes notes;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(loadPly(row.path, data, notes), kPlyFileNotOpen);
    ::testing::internal::GetCapturedStdout();
    // The note is exact: the last path component, a colon, then the reason.
    EXPECT_EQ(notes.failure, row.detail);
    EXPECT_TRUE(data.positions.empty());
  }
  std::filesystem::remove(fifo);
}

TEST(Ply, MismatchedColoursAreRefusedBeforeWriting) {
  const auto mesh = fixtures::seamQuad();
  // The bytes start non-empty. A mismatch of one colour for six vertices must clear them as well
  // as return the code.
  std::string bytes = "old";
  EXPECT_EQ(formatPly(mesh->arrays(), {{1, 0, 0}}, PlyEncoding::Ascii, bytes), kPlyCountMismatch);
  EXPECT_TRUE(bytes.empty());
}

// A save that fails halfway (here: the file size limit is hit) must not cost the user the old file.
TEST(Ply, FailedSaveLeavesThePreviousFileIntact) {
  const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "orvessa_keep.ply";
  const auto small = fixtures::singleTriangle();
  ASSERT_EQ(savePly(path.string(), small->arrays(), {}, false), kPlyOk);
  const std::string before = readFile(path);

  const auto large = fixtures::grid();
  rlimit original{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
  // By default SIGXFSZ ends the process when a write passes RLIMIT_FSIZE. Ignoring it makes the
  // write fail with an error instead.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = original;
  // The limit is 64 bytes above the old file's size, so the larger grid mesh cannot be written in
  // full.
  limited.rlim_cur = before.size() + 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const int status = savePly(path.string(), large->arrays(), {}, false);
  // The limit and the handler are restored before any check, so an early failure does not leave
  // later tests limited.
  setrlimit(RLIMIT_FSIZE, &original);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(status, kPlyFileNotOpen);
  EXPECT_EQ(readFile(path), before);
  // No entry named like the target followed by a dot may be left in the folder.
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
    EXPECT_EQ(entry.path().string().find("orvessa_keep.ply."), std::string::npos) << entry.path();
  }
  std::filesystem::remove(path);
}

}  // namespace
