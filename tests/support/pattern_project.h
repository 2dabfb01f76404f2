// A project to grow without a window: the default preset petal, Gray-Scott, a colour ramp from grey to
// orange and a "Colored mesh" output (optionally a "Color texture" too), saved in a fresh folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mesh/mesh_node.h"
#include "node/node_graph.h"
#include "node/parameter_group.h"
#include "project/node_menu.h"
#include "project/project_file.h"
#include "support/temp_folder.h"

namespace testsupport {

inline void link(NodeGraph& graph, Node& source, const char* from, Node& target, const char* to) {
  ASSERT_TRUE(graph.createLink(source.findOutput(from), target.findInput(to)).has_value()) << from << " -> " << to;
}

// Saves the project at folder/pattern.orvessa and returns its path.
inline std::filesystem::path savePattern(const std::filesystem::path& folder, bool withTexture = false,
                                         bool linkOutput = true) {
  NodeGraph graph;
  graph.addNode<MeshNode>()->load();
  Node* grayScott = findMenuItem("Gray-Scott")->add(graph, {});
  Node* ramp = findMenuItem("Color ramp")->add(graph, {});
  Node* mesh = findMenuItem("Colored mesh")->add(graph, {});
  Node* texture = withTexture ? findMenuItem("Color texture")->add(graph, {}) : nullptr;
  graph.flushPendingLinks();
  // The default ramp is grey at both ends: give the pattern a colour to show in.
  ramp->parameterGroups()[1]->entry("color 1").commit(glm::vec3(1.0f, 0.8f, 0.2f));
  link(graph, *grayScott, "u concentrations", *ramp, "vertex values");
  if (linkOutput) {
    link(graph, *ramp, "vertex colors", *mesh, "vertex colors");
  }
  if (texture != nullptr) {
    link(graph, *ramp, "vertex colors", *texture, "vertex colors");
  }
  const std::filesystem::path path = folder / "pattern.orvessa";
  EXPECT_EQ(saveProject(path, graph, {}), "");
  return path;
}

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace testsupport
