// Helpers of the project file tests: a graph described independently of the file format, so that
// "opens to an equal graph" is checked by reading the graphs themselves, and every parameter moved
// off its default.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "node/node_graph.h"
#include "project/project_file.h"
#include "support/temp_folder.h"

class MeshNode;

namespace project_testing {

// One line per node (class, position, every parameter entry, an export node's settings), per link and
// for the mesh source and the selected node.
std::vector<std::string> describe(NodeGraph& graph, const NodePositions& positions);

// Sets every parameter entry of the node to a value within its bounds that differs from the current
// one, group by group as a file is restored (a ramp's stop count first, then its stops), and an export
// node's path, texture size and padding likewise.
void setEveryParameter(Node& node);

// A graph whose Mesh node shows the preset with that index.
MeshNode* addMesh(NodeGraph& graph, int preset);

// Runs in a folder of its own, without a "data" folder: the presets are found beside the program,
// wherever it was started from.
class ProjectTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  testing_support::TempFolder folder;

 private:
  std::filesystem::path previous;
};

}  // namespace project_testing
