// Petal files of other tools: each kind loads into the merged mesh with the expected vertex, attribute and
// triangle counts, or is refused with a message that names the file and what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "mesh/mesh_import.h"
#include "mesh/mesh_load.h"
#include "support/foreign_mesh_files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace testsupport;

struct Loads {
  const char* name;  // the file's name, whose extension may tell its format
  std::string bytes;
  std::size_t vertices;  // merged positions
  std::size_t attributes;
  std::size_t triangles;
  bool normalsComputed;
};

TEST(MeshImport, EachFormatLoadsIntoTheMergedMesh) {
  const Loads cases[] = {
      {"quad.obj", kObjSquare, 4, 4, 2, true},
      {"pentagon.obj", kObjPentagon, 5, 5, 3, false},
      {"seam.obj", kObjSeam, 6, 8, 4, true},
      {"two_objects.obj", kObjTwoObjects, 8, 8, 4, true},
      {"square.off", kOffSquare, 4, 4, 2, true},
      {"square_ascii.stl", kAsciiStlSquare, 4, 4, 2, true},
      {"square_binary.stl", binaryStlSquare(), 4, 4, 2, true},
      {"square.gltf", gltfSquare(), 4, 4, 2, true},
      {"square.glb", glbSquare(), 4, 4, 2, true},
      // Named by content alone.
      {"quad_without_extension", kObjSquare, 4, 4, 2, true},
      {"square_glb_named.dat", glbSquare(), 4, 4, 2, true},
      {"square_off_named.txt", kOffSquare, 4, 4, 2, true},
  };
  testing_support::TempFolder folder;
  for (const Loads& row : cases) {
    SCOPED_TRACE(row.name);
    const fs::path path = folder.path / row.name;
    std::ofstream(path, std::ios::binary) << row.bytes;
    const MeshLoadOutcome outcome = loadMeshFile(path.string());
    ASSERT_NE(outcome.mesh, nullptr) << outcome.failure;
    EXPECT_EQ(outcome.mesh->elements.vertices().size(), row.vertices);
    EXPECT_EQ(outcome.mesh->elements.attributeCount(), row.attributes);
    EXPECT_EQ(outcome.mesh->elements.triangles().size(), row.triangles);
    EXPECT_EQ(outcome.note.find("ormals computed") != std::string::npos, row.normalsComputed) << outcome.note;
  }
}

TEST(MeshImport, AGltfFileFindsItsBufferBesideIt) {
  testing_support::TempFolder folder;
  std::ofstream(folder.path / "square.bin", std::ios::binary) << squareBuffer();
  std::ofstream(folder.path / "square.gltf") << gltfSquareJson("square.bin");
  const MeshLoadOutcome outcome = loadMeshFile((folder.path / "square.gltf").string());
  ASSERT_NE(outcome.mesh, nullptr) << outcome.failure;
  EXPECT_EQ(outcome.mesh->elements.triangles().size(), 2u);

  fs::remove(folder.path / "square.bin");
  const MeshLoadOutcome missing = loadMeshFile((folder.path / "square.gltf").string());
  EXPECT_EQ(missing.mesh, nullptr);
  EXPECT_NE(missing.failure.find("square.gltf: glTF file could not be read"), std::string::npos) << missing.failure;
}

struct Refused {
  const char* name;
  std::string bytes;
  const char* says;  // a part of the failure after the file's name
};

TEST(MeshImport, FilesThatMakeNoMeshAreRefusedWithTheirNameAndWhy) {
  std::string truncatedGlb = glbSquare();
  truncatedGlb.resize(truncatedGlb.size() - 20);
  std::string truncatedStl = binaryStlSquare();
  truncatedStl.resize(truncatedStl.size() - 30);
  const Refused cases[] = {
      {"empty.obj", "", "OBJ file"},
      {"points.obj", "v 0 0 0\nv 1 0 0\np 1\np 2\n", "OBJ file"},
      {"bad_index.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 9\n", "OBJ file"},
      {"broken.gltf", "{\"asset\": {\"version\": \"2.0\"}, \"meshes\": [", "glTF file could not be read"},
      {"truncated.glb", truncatedGlb, "glTF file could not be read"},
      {"truncated.stl", truncatedStl, "STL file"},
      {"short.off", "OFF\n4 1 0\n0 0 0\n1 0 0\n", "OFF file"},
      {"petal.3ds", "\x4d\x4d garbage", "not a file of a format this program reads"},
      // Faces announced beyond the data make Debian's Assimp read past its buffer and crash: the reader
      // runs in a process of its own, so that only that process ends.
      // Assimp's OFF reader never finishes this one: the reader's process is ended after its time.
      {"never_ends.off", std::string("OFF66666666666666666666666666\n# aal\n4 1 \0\0\0\0\0\0\00051 0 0\n", 48),
       "the OFF reader did not finish this file in time"},
      {"breaks_the_reader.off", "OFF\n# a uqad\n2 3 0,1 0 0\n1 0 0\n1 1OFF", "the OFF reader broke down"},
  };
  testing_support::TempFolder folder;
  for (const Refused& row : cases) {
    SCOPED_TRACE(row.name);
    const fs::path path = folder.path / row.name;
    std::ofstream(path, std::ios::binary) << row.bytes;
    const MeshLoadOutcome outcome = loadMeshFile(path.string());
    EXPECT_EQ(outcome.mesh, nullptr);
    EXPECT_NE(outcome.plyStatus, 0);
    EXPECT_EQ(outcome.failure.rfind(std::string(row.name) + ": ", 0), 0u) << outcome.failure;
    EXPECT_NE(outcome.failure.find(row.says), std::string::npos) << outcome.failure;
  }
}

TEST(MeshImport, TheFormatIsToldByContentFirstThenByName) {
  struct Case {
    std::string head;
    const char* name;
    std::optional<MeshFormat> format;
  };
  const std::string stl = binaryStlSquare();
  const Case cases[] = {
      {"ply\nformat ascii 1.0\n", "petal.obj", MeshFormat::Ply},
      {"glTF\x02", "petal.ply", MeshFormat::Gltf},
      {stl, "petal.bin", MeshFormat::Stl},
      {"COFF\n", "petal", MeshFormat::Off},
      {"solid x\n", "petal", MeshFormat::Stl},
      {"# made by hand\n", "petal.OBJ", MeshFormat::Obj},
      {"{\"asset\": {}}", "petal", MeshFormat::Gltf},
      {"v 0 0 0\n", "petal", MeshFormat::Obj},
      {"hello", "petal", std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(detectMeshFormat(row.head, row.head.size(), row.name), row.format);
  }
}

}  // namespace
