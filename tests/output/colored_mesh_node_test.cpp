// The Colored mesh node: which file a typed path is saved to, what the file holds (read back with the
// PLY loader and, for the colours, column by column), and failed saves shown in the status line.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "mesh/mesh.h"
#include "mesh/mesh_fixtures.h"
#include "mesh/ply.h"
#include "output/colored_mesh_node.h"
#include "support/node_driver.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Colors = std::vector<glm::vec3>;
using testing_support::readFile;
using testing_support::updateWith;

// One colour per merged vertex of the seam quad (vertices 1 and 2 have two attribute indices each).
const Colors kQuadColors = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.25f, 0.5f, 0.75f}};

// The red, green and blue columns (the 7th to 9th value) of every vertex line of an ASCII file
// written with colours.
Colors colorColumns(const std::string& text) {
  // The vertex lines start right after the header; 11 and 15 are the lengths of "end_header\n" and
  // "element vertex ", so the count read is the number that follows the latter.
  std::istringstream in(text.substr(text.find("end_header\n") + 11));
  std::size_t vertexCount = 0;
  std::istringstream(text.substr(text.find("element vertex ") + 15)) >> vertexCount;
  Colors colors;
  std::string line;
  // Reading stops after vertexCount lines so the face lines that follow are never taken for
  // vertices; the first nine values of each line are read and the last three of them kept.
  while (colors.size() < vertexCount && std::getline(in, line)) {
    std::istringstream values(line);
    float v[9];
    for (float& value : v) {
      values >> value;
    }
    colors.emplace_back(v[6], v[7], v[8]);
  }
  return colors;
}

class ColoredMeshNodeTest : public ::testing::Test {
 protected:
  void SetUp() override { node = std::make_unique<ColoredMeshNode>(nextId); }

  std::shared_ptr<Mesh> upload(MeshData data) { return std::make_shared<Mesh>(std::move(data)); }
  // Gives an empty string when the status has no message at the current time.
  std::string statusText() const { return node->status.text(StatusMessage::Clock::now()).value_or(""); }

  int nextId = 1;
  testing_support::TempFolder temp;
  // Bound to the folder of temp, which is declared above it and so is constructed first.
  const fs::path& folder = temp.path;
  std::unique_ptr<ColoredMeshNode> node;
};

TEST_F(ColoredMeshNodeTest, PathGetsPlyAppendedUnlessItEndsInPlyOrPLY) {
  updateWith(*node, {upload(fixtures::seamQuadData()), std::make_shared<Colors>(kQuadColors)});
  struct Case {
    const char* typed;
    const char* written;
  };
  // Only an exact ".ply" or ".PLY" ending is kept; the mixed-case "out.Ply" counts as lacking it
  // and becomes "out.Ply.ply".
  const Case cases[] = {{"out", "out.ply"}, {"out.ply", "out.ply"}, {"out.PLY", "out.PLY"}, {"out.Ply", "out.Ply.ply"}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.typed);
    node->path = (folder / row.typed).string();
    EXPECT_EQ(node->save(), kPlyOk);
    EXPECT_EQ(temp.entries(), std::set<std::string>{row.written});
    // Removing the file empties the folder again, so the next case's entry check sees only its own
    // file.
    fs::remove(folder / row.written);
    EXPECT_EQ(statusText(), "Save successful.");
  }
}

TEST_F(ColoredMeshNodeTest, SavedFileLoadsBackWithTheColourOfEachVertexAtEveryIndex) {
  struct Case {
    const char* name;
    MeshData data;
    bool hasUvs;
  };
  const Case cases[] = {
      {"with uvs", fixtures::seamQuadData(), true},
      {"without uvs", fixtures::makeData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2, 2, 1, 3}), false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const std::shared_ptr<Mesh> mesh = upload(row.data);
    updateWith(*node, {mesh, std::make_shared<Colors>(kQuadColors)});
    node->path = (folder / "export").string();
    ASSERT_EQ(node->save(), kPlyOk);

    MeshData loaded;
    ASSERT_EQ(loadPly((folder / "export.ply").string(), loaded), kPlyOk);
    EXPECT_EQ(loaded.positions, row.data.positions);
    EXPECT_EQ(loaded.normals, row.data.normals);
    EXPECT_EQ(loaded.uvs, row.data.uvs);
    EXPECT_EQ(loaded.triangleIndices, row.data.triangleIndices);

    const std::string text = readFile(folder / "export.ply");
    EXPECT_EQ(text.rfind("ply\nformat ascii 1.0\n", 0), 0u);
    EXPECT_EQ(text.find("property float s\n") != std::string::npos, row.hasUvs);
    EXPECT_EQ(text.find("property float t\n") != std::string::npos, row.hasUvs);
    Colors expected;
    // The file has one vertex line per attribute index, each carrying the colour of the merged
    // vertex it belongs to: in the seam quad, vertices 1 and 2 each own two attribute indices, so
    // their colours appear twice.
    for (std::size_t index = 0; index < mesh->elements.attributeCount(); ++index) {
      expected.push_back(kQuadColors[mesh->elements.vertexOfAttribute(static_cast<std::uint32_t>(index))]);
    }
    EXPECT_EQ(colorColumns(text), expected);
  }
}

TEST_F(ColoredMeshNodeTest, PathInAMissingFolderFailsVisiblyAndLeavesNothing) {
  updateWith(*node, {upload(fixtures::seamQuadData()), std::make_shared<Colors>(kQuadColors)});
  node->path = (folder / "missing" / "out").string();
  EXPECT_EQ(node->save(), kPlyFileNotOpen);
  // The status joins a fixed first line with the save result's message on a second line.
  EXPECT_EQ(statusText(), "Could not save.\nMSH_PLY: File was not open. Please open file first.");
  EXPECT_TRUE(temp.entries().empty());
}

TEST_F(ColoredMeshNodeTest, ColoursOfAnotherMeshAreRefusedAndNothingCanBeSaved) {
  const std::shared_ptr<Mesh> mesh = upload(fixtures::seamQuadData());
  updateWith(*node, {mesh, std::make_shared<Colors>(kQuadColors)});
  ASSERT_NE(node->drawable(), nullptr);
  // Six colours for a four-vertex mesh are refused: the drawable is dropped and the refusal names
  // both counts.
  updateWith(*node, {mesh, std::make_shared<Colors>(Colors(6, glm::vec3(1.0f)))});
  EXPECT_EQ(node->drawable(), nullptr);
  EXPECT_EQ(node->refusal(), "Inputs from different meshes: 6 values for 4 vertices.");
  node->path = (folder / "out").string();
  // Without a drawable, save reports kPlyFileNotOpen, writes nothing and leaves the status empty.
  EXPECT_EQ(node->save(), kPlyFileNotOpen);
  EXPECT_TRUE(temp.entries().empty());
  EXPECT_EQ(statusText(), "") << "no save was attempted";

  // A missing colour input also clears the drawable, but it is no mismatch, so no refusal is
  // shown.
  updateWith(*node, {mesh, nullptr});
  EXPECT_EQ(node->drawable(), nullptr);
  EXPECT_EQ(node->refusal(), "");
}

}  // namespace
