// PLY files as other tools write them: without normals, with polygons, with the other face list name,
// free header text and vertex properties this program does not use. Each is read, completed into
// mesh data (normals, dropped degenerate triangles) and built into a mesh.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mesh/complete_mesh_data.h"
#include "mesh/elements/half_edge_mesh.h"
#include "mesh/ply.h"
#include "support/ply_builder.h"

#include <glm/geometric.hpp>

namespace {

using testsupport::gridPly;
using testsupport::PlyBuilder;

// Each foreign row is written and read in all three PLY encodings.
const char* const kEncodings[] = {"ascii", "binary_little_endian", "binary_big_endian"};

// Square base (0..3) and apex 4 above its centre; the four sides wound counter-clockwise seen from
// outside, or the other way round.
PlyBuilder pyramid(bool outward) {
  // The base has no faces, so the mesh is open at the bottom. next wraps 3 to 0, so the last side
  // is {3, 0, 4} outward or {0, 3, 4} inward.
  PlyBuilder file;
  file.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}};
  for (std::uint32_t i = 0; i < 4; ++i) {
    const std::uint32_t next = (i + 1) % 4;
    file.faces.push_back(outward ? std::vector<std::uint32_t>{i, next, 4} : std::vector<std::uint32_t>{next, i, 4});
  }
  return file;
}

// Takes the builder by value and returns the changed copy, so rows can be built from one pyramid.
PlyBuilder withHeaderLine(PlyBuilder file, std::string line) {
  file.headerLines.push_back(std::move(line));
  return file;
}

PlyBuilder withFaces(PlyBuilder file, std::vector<std::vector<std::uint32_t>> faces) {
  file.faces = std::move(faces);
  return file;
}

PlyBuilder polygons(std::vector<std::vector<double>> vertices, std::vector<std::vector<std::uint32_t>> faces) {
  PlyBuilder file;
  file.vertices = std::move(vertices);
  return withFaces(std::move(file), std::move(faces));
}

// The tilted grid with unit normals given in the file and the face list under its other name.
PlyBuilder withNormalsNamedVertexIndex() {
  // The three normal columns are appended after the existing ones, and each vertex gets its values
  // in that same order; (0, 0.6, 0.8) already has unit length.
  PlyBuilder file = gridPly(2, 0.0, 0.0, false);
  file.vertexColumns.insert(file.vertexColumns.end(), {{"float", "nx"}, {"float", "ny"}, {"float", "nz"}});
  for (std::vector<double>& vertex : file.vertices) {
    vertex.insert(vertex.end(), {0.0, 0.6, 0.8});
  }
  file.faceList = "vertex_index";
  return file;
}

// x, y, z of three types among properties of every scalar type, before, between and after them.
PlyBuilder withUnusedProperties() {
  PlyBuilder file;
  file.vertexColumns = {
      {"char", "flags"},      {"float64", "x"},   {"uchar", "red"},      {"uint8", "green"}, {"int8", "label"},
      {"short", "y"},         {"int16", "depth"}, {"ushort", "segment"}, {"uint16", "part"}, {"float", "z"},
      {"int", "id"},          {"int32", "group"}, {"uint", "tag"},       {"uint32", "mask"}, {"float32", "confidence"},
      {"double", "curvature"}};
  // Values in column order for every property but x, y and z, some at the top of their type (255,
  // 65535, 4000000000 above the int32 range), so each column must be read at its own width to keep
  // x, y and z in place.
  const double rest[] = {255, 128, -3, -7, 65535, 7, -100000, 5, 4000000000, 70000, 0.5, -1.25};
  const double positions[3][3] = {{0.5, 0, 0}, {1.5, 1, 0}, {0.5, 2, 1.25}};
  // x is the second column, y the sixth (a short, hence whole numbers) and z the tenth.
  for (const auto& [x, y, z] : positions) {
    file.vertices.push_back({-5, x, rest[0], rest[1], rest[2], y, rest[3], rest[4], rest[5], z, rest[6], rest[7],
                             rest[8], rest[9], rest[10], rest[11]});
  }
  file.faces = {{0, 1, 2}};
  return file;
}

// Used at every corner as the side a normal must lie on: its dot product with the corner normal
// must be positive.
glm::vec3 windingNormal(const HalfEdgeMesh& mesh, const Triangle& triangle) {
  return mesh.triangleNormal(triangle, true);
}

struct ForeignFile {
  const char* name;
  PlyBuilder file;
  int status;
  // The expected numbers come after completeMeshData: polygons fanned into triangles, degenerate
  // ones dropped and counted in dropped, and positions merged into vertices.
  std::size_t triangles = 0;  // after fans and drops
  std::size_t vertices = 0;   // merged
  std::size_t dropped = 0;
  bool normalsComputed = true;
  std::string note = "";  // the skipped header line or the failure, whichever applies
  std::function<void(const HalfEdgeMesh&)> check = nullptr;
};

void expectAllNormals(const HalfEdgeMesh& mesh, glm::vec3 expected) {
  for (const glm::vec3& n : mesh._normals) {
    EXPECT_NEAR(glm::distance(n, expected), 0.0f, 1e-6f) << n.x << " " << n.y << " " << n.z;
  }
}

TEST(PlyForeign, EachKindOfFileLoadsOrFailsAsItShould) {
  // The normal expected for the gridPly rows built with 0.5 and -0.25.
  const glm::vec3 tiltedNormal = glm::normalize(glm::vec3(-0.5f, 0.25f, 1.0f));
  // The triangle indices of the triangle grid; the quad grid with the same arguments must fan into
  // exactly these.
  const std::vector<std::uint32_t> triangulatedGrid = [] {
    MeshData data;
    EXPECT_EQ(parsePly(gridPly(2, 0, 0, false).bytes("ascii"), data), kPlyOk);
    return data.triangleIndices;
  }();
  // "faces repeating an index": {0,1,4} stays, {1,2,2} is dropped, {1,2,4,4} fans into {1,2,4} and
  // {1,4,4}, the latter dropped, and {4,3,3} is dropped, giving 2 triangles and 3 dropped.
  const ForeignFile rows[] = {
      {"tilted grid of triangles without normals", gridPly(3, 0.5, -0.25, false), kPlyOk, 18, 16, 0, true, "",
       [&](const HalfEdgeMesh& mesh) { expectAllNormals(mesh, tiltedNormal); }},
      {"pyramid without normals", pyramid(true), kPlyOk, 4, 5, 0, true, "",
       [](const HalfEdgeMesh& mesh) {
         // By symmetry the sides' sideways parts cancel at the apex, so its normal points straight
         // up; base corner 0 leans outward, towards -x and -y.
         EXPECT_NEAR(glm::distance(mesh._normals[4], glm::vec3(0, 0, 1)), 0.0f, 1e-6f);
         EXPECT_LT(mesh._normals[0].x, 0.0f);
         EXPECT_LT(mesh._normals[0].y, 0.0f);
       }},
      {"pyramid wound inwards", pyramid(false), kPlyOk, 4, 5, 0, true, "",
       [](const HalfEdgeMesh& mesh) {
         // Inward winding flips every computed normal, so the apex points straight down.
         EXPECT_NEAR(glm::distance(mesh._normals[4], glm::vec3(0, 0, -1)), 0.0f, 1e-6f);
       }},
      // At vertex 0 a floor triangle spans 90 degrees and two wall triangles 45 each: weighted by angle,
      // floor and wall count alike (a plain mean of the three would lean to the wall).
      {"fold of a floor and a wall",
       polygons({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}), kPlyOk, 3,
       5, 0, true, "",
       [](const HalfEdgeMesh& mesh) {
         EXPECT_NEAR(glm::distance(mesh._normals[0], glm::normalize(glm::vec3(1, 0, 1))), 0.0f, 1e-6f);
       }},
      {"quad mesh", gridPly(2, 0.5, -0.25, true), kPlyOk, 8, 9, 0, true, "",
       [&](const HalfEdgeMesh& mesh) {
         EXPECT_EQ(mesh._triangleIndices, triangulatedGrid);
         expectAllNormals(mesh, tiltedNormal);
       }},
      {"pentagon", polygons({{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 2, 0}, {-1, 1, 0}}, {{0, 1, 2, 3, 4}}), kPlyOk, 3, 5,
       0, true, "",
       [](const HalfEdgeMesh& mesh) {
         // The pentagon is fanned from its first index: (0,1,2), (0,2,3), (0,3,4).
         EXPECT_THAT(mesh._triangleIndices, ::testing::ElementsAre(0, 1, 2, 0, 2, 3, 0, 3, 4));
         expectAllNormals(mesh, glm::vec3(0, 0, 1));
       }},
      {"face list named vertex_index", withNormalsNamedVertexIndex(), kPlyOk, 8, 9, 0, false, "",
       [](const HalfEdgeMesh& mesh) { expectAllNormals(mesh, glm::vec3(0, 0.6f, 0.8f)); }},
      {"free text after the format line",
       withHeaderLine(pyramid(true), "Created by Scanner 2.1 source file: petal.obj"), kPlyOk, 4, 5, 0, true,
       "line 3: Created by Scanner 2.1 source file: petal.obj"},
      {"unused vertex properties of every type", withUnusedProperties(), kPlyOk, 1, 3, 0, true, "",
       [](const HalfEdgeMesh& mesh) {
         // Positions come out exactly as written despite the mixed types around them.
         EXPECT_THAT(mesh._positions,
                     ::testing::ElementsAre(glm::vec3(0.5f, 0, 0), glm::vec3(1.5f, 1, 0), glm::vec3(0.5f, 2, 1.25f)));
       }},
      {"face of two indices", withFaces(pyramid(true), {{0, 1, 4}, {1, 2}}), kPlyCountMismatch, 0, 0, 0, false,
       "face 1 (counting from 0), property vertex_indices: 2 indices; a face needs at least 3"},
      {"faces repeating an index", withFaces(pyramid(true), {{0, 1, 4}, {1, 2, 2}, {1, 2, 4, 4}, {4, 3, 3}}), kPlyOk, 2,
       5, 3, true, "",
       [](const HalfEdgeMesh& mesh) { EXPECT_THAT(mesh._triangleIndices, ::testing::ElementsAre(0, 1, 4, 1, 2, 4)); }},
      {"triangle over two copies of one position",
       polygons({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 1, 2}, {0, 3, 1}}), kPlyOk, 1, 3, 1, true, ""},
  };
  for (const ForeignFile& row : rows) {
    for (const char* encoding : kEncodings) {
      SCOPED_TRACE(std::string(row.name) + " in " + encoding);
      MeshData data;
      PlyReadNotes notes;
      // A failing row is only checked for its message and empty data; it never reaches completion
      // or building.
      ASSERT_EQ(parsePly(row.file.bytes(encoding), data, notes), row.status) << plyStatusMessage(row.status);
      if (row.status != kPlyOk) {
        // ASCII failures start with the line as well.
        EXPECT_THAT(notes.failure, ::testing::EndsWith(row.note));
        EXPECT_TRUE(data.positions.empty() && data.triangleIndices.empty());
        continue;
      }
      // A row's note is either empty, meaning no skipped header line, or the one line that must be
      // skipped.
      EXPECT_EQ(notes.skippedHeaderLines, row.note.empty() ? std::vector<std::string>{} : std::vector{row.note});
      const MeshDataCompletion completion = completeMeshData(data);
      EXPECT_EQ(completion.droppedTriangles, row.dropped);
      EXPECT_EQ(completion.normalsComputed, row.normalsComputed);
      HalfEdgeMesh mesh(std::move(data.positions), std::move(data.normals), std::move(data.uvs),
                        std::move(data.triangleIndices));
      EXPECT_EQ(mesh.triangles().size(), row.triangles);
      EXPECT_EQ(mesh.vertices().size(), row.vertices);
      // Unit length and on the side the winding gives, at every corner of every triangle.
      for (const Triangle& triangle : mesh.triangles()) {
        for (int corner = 0; corner < 3; ++corner) {
          // A merged vertex may hold several attribute indices; its normal is looked up at the
          // first one.
          const glm::vec3 n = mesh._normals[triangle.vertex(corner)->indices.front()];
          EXPECT_NEAR(glm::length(n), 1.0f, 1e-6f);
          EXPECT_GT(glm::dot(n, windingNormal(mesh, triangle)), 0.0f);
        }
      }
      if (row.check) {
        row.check(mesh);
      }
    }
  }
}

// Seam copies of a position (different attribute indices) get the one normal of their merged vertex.
TEST(PlyForeign, ComputedNormalsAreSharedAcrossASeam) {
  MeshData data;
  // Positions 1 and 4, and 2 and 5, are the same points; triangles (0,1,2) and (5,4,3) meet along
  // that shared edge.
  data.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}};
  data.triangleIndices = {0, 1, 2, 5, 4, 3};
  ASSERT_TRUE(completeMeshData(data).normalsComputed);
  EXPECT_EQ(data.normals[1], data.normals[4]);
  EXPECT_EQ(data.normals[2], data.normals[5]);
  // Two triangles of different slope meet there, so the shared normal lies between their normals.
  EXPECT_NE(data.normals[1], data.normals[0]);
  EXPECT_NE(data.normals[1], data.normals[3]);
}

// A file without normals reads the same as its twin that has the computed normals written in, and a
// file this program saves reads back with nothing to complete.
TEST(PlyForeign, TwinWithTheComputedNormalsGivesTheSameMesh) {
  PlyBuilder bare = gridPly(3, 0.0, 0.0, true);
  for (std::vector<double>& vertex : bare.vertices) {
    // Only z changes, giving a saddle, so the computed normals vary from vertex to vertex; at x
    // 1.5, y 0 the height is 0.
    vertex[2] = 0.25 * (vertex[0] - 1.5) * (vertex[0] - 1.5) - 0.125 * vertex[1] * vertex[1];  // a saddle
  }
  for (const char* encoding : {"ascii", "binary_little_endian"}) {
    SCOPED_TRACE(encoding);
    MeshData computed;
    ASSERT_EQ(parsePly(bare.bytes(encoding), computed), kPlyOk);
    ASSERT_TRUE(completeMeshData(computed).normalsComputed);

    // The twin carries the computed normals as columns, so reading it must need no computing and
    // give the same arrays.
    PlyBuilder twin = bare;
    twin.vertexColumns.insert(twin.vertexColumns.end(), {{"float", "nx"}, {"float", "ny"}, {"float", "nz"}});
    for (std::size_t i = 0; i < twin.vertices.size(); ++i) {
      const glm::vec3 n = computed.normals[i];
      twin.vertices[i].insert(twin.vertices[i].end(), {n.x, n.y, n.z});
    }
    MeshData given;
    ASSERT_EQ(parsePly(twin.bytes(encoding), given), kPlyOk);
    EXPECT_FALSE(completeMeshData(given).normalsComputed);
    EXPECT_EQ(given.positions, computed.positions);
    EXPECT_EQ(given.normals, computed.normals);
    EXPECT_EQ(given.triangleIndices, computed.triangleIndices);

    // Saved by this program and read back, there is nothing left to complete, so the summary is
    // empty and the normals match.
    const HalfEdgeMesh mesh(computed.positions, computed.normals, computed.uvs, computed.triangleIndices);
    std::string saved;
    ASSERT_EQ(formatPly(mesh.arrays(), {}, PlyEncoding::BinaryLittleEndian, saved), kPlyOk);
    MeshData reread;
    ASSERT_EQ(parsePly(saved, reread), kPlyOk);
    EXPECT_EQ(completeMeshData(reread).summary(), "");
    EXPECT_EQ(reread.normals, computed.normals);
    EXPECT_EQ(reread.triangleIndices, computed.triangleIndices);
  }
}

TEST(PlyForeign, CompletionSummarySaysWhatWasDone) {
  // An empty completion says nothing; the normals line comes first, and the dropped count uses the
  // singular only for 1.
  EXPECT_EQ(MeshDataCompletion{}.summary(), "");
  EXPECT_EQ((MeshDataCompletion{0, true}.summary()), "Normals computed from the triangles.");
  EXPECT_EQ((MeshDataCompletion{1, false}.summary()), "1 degenerate triangle dropped.");
  EXPECT_EQ((MeshDataCompletion{3, true}.summary()),
            "Normals computed from the triangles.\n3 degenerate triangles dropped.");
}

TEST(PlyForeign, ConsoleNamesTheSkippedLineAndTheFaultyFace) {
  // Both files go to the test framework's temp folder; stdout is captured across both loads, whose
  // console lines are checked in order, and notes is shared, so its failure comes from the second
  // load.
  const std::filesystem::path folder(::testing::TempDir());
  const std::filesystem::path freeText = folder / "orvessa_free_text.ply";
  const std::filesystem::path shortFace = folder / "orvessa_short_face.ply";
  std::ofstream(freeText, std::ios::binary) << withHeaderLine(pyramid(true), "Created by Tool").bytes("ascii");
  std::ofstream(shortFace, std::ios::binary) << withFaces(pyramid(true), {{0, 1}}).bytes("binary_little_endian");
  ::testing::internal::CaptureStdout();
  MeshData data;
  PlyReadNotes notes;
  EXPECT_EQ(loadPly(freeText.string(), data, notes), kPlyOk);
  EXPECT_EQ(loadPly(shortFace.string(), data, notes), kPlyCountMismatch);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "PLY header: skipped a line that starts with no keyword, line 3: Created by Tool\n"
            "MSH_PLY: No errors.\n"
            "MSH_PLY: Number of requested elements does not match the descriptor. "
            "orvessa_short_face.ply: face 0 (counting from 0), property vertex_indices: 2 indices; a face needs at "
            "least 3\n");
  EXPECT_EQ(notes.failure,
            "orvessa_short_face.ply: face 0 (counting from 0), property vertex_indices: 2 indices; a face needs at "
            "least 3");
  std::filesystem::remove(freeText);
  std::filesystem::remove(shortFace);
}

}  // namespace
