// The Mesh node's loading rules, run against the preset files in data/ of the checkout.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

#include "mesh/mesh_node.h"
#include "mesh/ply.h"
#include "support/ply_builder.h"
#include "support/temp_path.h"

namespace {

// Fixture that moves the working directory to the source tree for each test and moves it back
// afterwards. Its helpers write altered PLY copies of a preset into the temporary folder.
class MeshNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The node reads its presets from "data" under the working directory, as the program does.
    previous = std::filesystem::current_path();
    std::filesystem::current_path(ORVESSA_SOURCE_DIR);
  }
  void TearDown() override {
    // The directory is restored only if SetUp recorded one.
    if (!previous.empty()) {
      std::filesystem::current_path(previous);
    }
  }

  // Reads the status at the current time, or "-" when the node shows none, so the comparisons
  // always get a string.
  std::string statusText(const MeshNode& node) { return node.statusText(StatusMessage::Clock::now()).value_or("-"); }

  // A copy of a preset without some of its vertex properties, in the temporary folder.
  std::string presetWithout(bool normals, bool uvs, const std::string& name) {
    MeshData data;
    // Reads mimulus.ply with the same reader the node uses. When normals are dropped, a
    // zero-filled array of the same length is formatted first and then cut out of the text.
    EXPECT_EQ(loadPly("data/mimulus.ply", data), kPlyOk);
    std::vector<glm::vec3> keptNormals = normals ? data.normals : std::vector<glm::vec3>(data.positions.size());
    const MeshArrays arrays{data.positions, keptNormals, uvs ? data.uvs : noUvs, data.triangleIndices};
    std::string bytes;
    // Written as ASCII so the normal columns can be removed by editing the text.
    formatPly(arrays, {}, PlyEncoding::Ascii, bytes);
    if (!normals) {
      // Each normal property line is erased from the header, then the three values after the first
      // three are stripped from each vertex line.
      for (const char* line : {"property float nx\n", "property float ny\n", "property float nz\n"}) {
        bytes.erase(bytes.find(line), std::strlen(line));
      }
      bytes = stripColumns(bytes, 3, 3);
    }
    const std::string path = testsupport::processTempPath(name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Removes `count` values starting at column `first` from every vertex line.
  static std::string stripColumns(const std::string& bytes, std::size_t first, std::size_t count) {
    // 11 is the length of "end_header\n", so body is the offset of the first byte after the
    // header.
    const std::size_t body = bytes.find("end_header\n") + 11;
    std::string out = bytes.substr(0, body);
    std::istringstream lines(bytes.substr(body));
    std::string line;
    while (std::getline(lines, line)) {
      std::istringstream words(line);
      std::vector<std::string> values{std::istream_iterator<std::string>(words), {}};
      // Face lines start with their index count 3 and are left untouched. Lines with fewer than
      // first + count values are copied unchanged.
      if (values.size() >= first + count && values[0] != "3") {
        values.erase(values.begin() + static_cast<long>(first), values.begin() + static_cast<long>(first + count));
      }
      for (const std::string& value : values) {
        out += value + ' ';
      }
      out += '\n';
    }
    return out;
  }

  std::filesystem::path previous;
  // The empty uv array used when presetWithout drops texture coordinates.
  const std::vector<glm::vec2> noUvs;
};

TEST_F(MeshNodeTest, FreshNodeShowsTheFirstPreset) {
  int nextId = 1;
  MeshNode node(nextId);
  // The constructor takes ids from nextId: 1 for the node and 2 for its single output.
  EXPECT_EQ(node.id, 1);
  ASSERT_EQ(node.outputs.size(), 1u);
  EXPECT_EQ(node.outputs[0].id, 2);
  EXPECT_EQ(node.outputs[0].name, "mesh");
  EXPECT_TRUE(node.inputs.empty());
  ASSERT_NE(node.mesh, nullptr);
  EXPECT_EQ(node.outputs[0].data, node.mesh);
  EXPECT_EQ(node.drawable(), node.mesh.get());
  // The first preset, loaded by the constructor, has 4500 merged vertices.
  EXPECT_EQ(node.mesh->elements.vertices().size(), 4500u);
  EXPECT_EQ(statusText(node), "Successfully loaded.");
  EXPECT_EQ(node.dataDirectory.back(), std::filesystem::path::preferred_separator);
}

TEST_F(MeshNodeTest, ChoosingAPresetReloadsOnTheNextUpdateOnly) {
  int nextId = 1;
  MeshNode node(nextId);
  const std::shared_ptr<Mesh> first = node.mesh;
  // Setting the field alone changes nothing; the reload happens in the next update.
  node.selectedPreset = 2;
  EXPECT_EQ(node.mesh, first);
  node.update({});
  EXPECT_EQ(node.currentFile, "mimulus.ply");
  EXPECT_NE(node.mesh, first);
  // After the reload, the stored version equals outputVersion. A second update with nothing
  // changed keeps both the mesh and the version.
  EXPECT_EQ(node.outputs[0].version, node.outputVersion(node.outputs[0]));
  const std::shared_ptr<Mesh> mimulus = node.mesh;
  const std::uint64_t version = node.outputs[0].version;
  node.update({});
  EXPECT_EQ(node.mesh, mimulus);
  EXPECT_EQ(node.outputs[0].version, version);
}

TEST_F(MeshNodeTest, MissingCustomFileKeepsTheMeshAndFallsBackToPresets) {
  int nextId = 1;
  MeshNode node(nextId);
  const std::shared_ptr<Mesh> first = node.mesh;
  node.useCustom = true;
  node.customPath = "data/no_such_petal.ply";
  // load runs directly instead of through requestLoad, so the outcome is known when it returns.
  node.load();
  EXPECT_EQ(statusText(node),
            "Could not load.\nMSH_PLY: File was not open. Please open file first.\n"
            "no_such_petal.ply: No such file or directory");
  // A failed custom load switches the panel back to presets but keeps the previous mesh published.
  EXPECT_FALSE(node.useCustom);
  EXPECT_EQ(node.mesh, first);
  EXPECT_EQ(node.outputs[0].data, first);
}

// Normals are computed for a file that has none, and the status line says so.
TEST_F(MeshNodeTest, CustomFilesWithoutNormalsOrUvsLoad) {
  int nextId = 1;
  MeshNode node(nextId);
  const std::shared_ptr<Mesh> first = node.mesh;
  node.useCustom = true;
  node.customPath = presetWithout(false, true, "orvessa_no_normals.ply");
  node.load();
  EXPECT_EQ(statusText(node), "Successfully loaded.\nNormals computed from the triangles.");
  EXPECT_TRUE(node.useCustom);
  ASSERT_NE(node.mesh, first);
  EXPECT_EQ(node.outputs[0].data, node.mesh);
  // Same vertex count as with normals, since only the normal columns were removed.
  EXPECT_EQ(node.mesh->elements.vertices().size(), 3955u);
  const std::shared_ptr<Mesh> withoutNormals = node.mesh;

  // While the custom path is in use, a preset change waits.
  node.selectedPreset = 1;
  // The update moves currentFile to the new preset, but the mesh stays the custom one while
  // useCustom is set.
  node.update({});
  EXPECT_EQ(node.currentFile, "platycodon.ply");
  EXPECT_EQ(node.mesh, withoutNormals);

  node.customPath = presetWithout(true, false, "orvessa_no_uvs.ply");
  node.load();
  EXPECT_EQ(statusText(node), "Successfully loaded.");
  ASSERT_NE(node.mesh, withoutNormals);
  EXPECT_TRUE(node.mesh->elements._uvs.empty());
  EXPECT_EQ(node.mesh->elements.vertices().size(), 3955u);
}

// What the status line tells after loading small files from other tools.
TEST_F(MeshNodeTest, StatusLineTellsWhatTheLoadCompletedOrWhichFaceIsWrong) {
  struct Row {
    const char* name;
    std::vector<std::vector<std::uint32_t>> faces;
    std::string status;
    std::size_t triangles;  // of the mesh shown afterwards
  };
  // Expected triangle counts: two quads split into 4 triangles. Of three faces, one repeats index
  // 1 and is dropped, leaving 2. The two-index face fails the whole load, so the previous row's
  // 2-triangle mesh stays shown.
  const Row rows[] = {
      {"quads", {{0, 1, 4, 3}, {1, 2, 5, 4}}, "Successfully loaded.\nNormals computed from the triangles.", 4},
      {"a face repeating an index",
       {{0, 1, 4}, {1, 1, 4}, {1, 2, 5}},
       "Successfully loaded.\nNormals computed from the triangles.\n1 degenerate triangle dropped.",
       2},
      {"a face of two indices",
       {{0, 1, 4}, {1, 2}},
       "Could not load.\nMSH_PLY: Number of requested elements does not match the descriptor.\n"
       "orvessa_small.ply: face 1 (counting from 0), property vertex_indices: 2 indices; a face needs at least 3",
       2},
  };
  int nextId = 1;
  MeshNode node(nextId);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts from the same six vertices and replaces only the face list, so the rows
    // differ only in their faces.
    testsupport::PlyBuilder file = testsupport::gridPly(2, 0, 0, false);
    file.vertices.resize(6);  // the lower row of two cells
    file.faces = row.faces;
    const std::string path = testsupport::processTempPath("orvessa_small.ply").string();
    std::ofstream(path, std::ios::binary) << file.bytes("binary_little_endian");
    node.useCustom = true;
    node.customPath = path;
    node.load();
    EXPECT_EQ(statusText(node), row.status);
    EXPECT_EQ(node.mesh->elements.triangles().size(), row.triangles);
    // Every row writes to the same path, so the file is removed before the next row writes it
    // again.
    std::filesystem::remove(path);
  }
}

}  // namespace
