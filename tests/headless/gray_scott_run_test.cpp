// The document without a window: this program links neither the GPU layer nor the GUI (its build
// refuses to), yet it builds a Gray-Scott project, saves it, opens it as a later run would, grows the
// pattern and writes it as a coloured mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "mesh/ply.h"
#include "node/node_graph.h"
#include "node/simulation_node.h"
#include "output/color_texture_node.h"
#include "output/colored_mesh_node.h"
#include "project/project_file.h"
#include "support/node_driver.h"
#include "support/pattern_project.h"
#include "support/simulation_wait.h"
#include "support/temp_folder.h"

namespace {

// Returns the first node, in vertex order, whose dynamic type is T, or nullptr when none is.
template <class T>
T* findNode(NodeGraph& graph) {
  const NodeGraphStorage& storage = graph.graph();
  for (NodeVertex v = 0; v < boost::num_vertices(storage); ++v) {
    if (auto* node = dynamic_cast<T*>(&*storage[v])) {
      return node;
    }
  }
  return nullptr;
}

// The distinct vertex colours of an ASCII PLY file, found by the header's "red", "green" and "blue".
std::set<std::tuple<std::string, std::string, std::string>> vertexColours(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  std::size_t vertices = 0;
  std::vector<std::string> properties;
  // Reads the header up to "end_header". substr(15) cuts off the 15-character prefixes "element
  // vertex " and "property float ". Column positions therefore count only the float properties, in
  // header order.
  while (std::getline(in, line) && line != "end_header") {
    if (line.starts_with("element vertex ")) {
      vertices = std::stoul(line.substr(15));
    } else if (line.starts_with("property float ")) {
      properties.push_back(line.substr(15));
    }
  }
  // A missing name gives properties.size(), which fails the bounds check below, so no colour is
  // taken from that row.
  const auto column = [&](const char* name) {
    return static_cast<std::size_t>(std::find(properties.begin(), properties.end(), name) - properties.begin());
  };
  const std::size_t red = column("red"), green = column("green"), blue = column("blue");
  std::set<std::tuple<std::string, std::string, std::string>> colours;
  for (std::size_t v = 0; v < vertices && std::getline(in, line); ++v) {
    std::istringstream fields(line);
    std::vector<std::string> values;
    for (std::string value; fields >> value;) {
      values.push_back(value);
    }
    // Rows with too few fields add nothing. Colours are compared as their text fields.
    if (std::max({red, green, blue}) < values.size()) {
      colours.emplace(values[red], values[green], values[blue]);
    }
  }
  return colours;
}

TEST(Headless, AGrayScottProjectGrowsToAColouredMeshFile) {
  testing_support::TempFolder folder;
  const std::filesystem::path project = testsupport::savePattern(folder.path);

  // A later run: only the file is left.
  ProjectLoad opened = loadProject(project);
  ASSERT_NE(opened.graph, nullptr) << opened.message;
  NodeGraph& graph = *opened.graph;
  // The graph is evaluated once before the simulation and output nodes are looked up and
  // hasSimulation is checked.
  graph.evaluate();
  auto* grayScott = findNode<SimulationNode>(graph);
  auto* output = findNode<ColoredMeshNode>(graph);
  ASSERT_NE(grayScott, nullptr);
  ASSERT_NE(output, nullptr);
  ASSERT_TRUE(grayScott->hasSimulation());
  output->path = (folder.path / "pattern").string();
  // Both entries are committed so the run stops by itself after 300 iterations, which the wait
  // below depends on.
  grayScott->simulationParams.group.entry("stop after:").commit(true);
  grayScott->simulationParams.group.entry("iterations").commit(300);
  grayScott->play();
  // Polls isRunning, evaluating the graph between polls. The test fails if waitFor returns false.
  ASSERT_TRUE(testsupport::waitFor([&] { return !grayScott->isRunning(); }, [&] { graph.evaluate(); }));
  // One more evaluation after the run stops, before the iteration count is read and the mesh is
  // saved.
  graph.evaluate();
  EXPECT_EQ(grayScott->iterationCount.load(), 300);

  ASSERT_EQ(output->save(), kPlyOk) << output->status.text(StatusMessage::Clock::now()).value_or("");
  const auto colours = vertexColours(folder.path / "pattern.ply");
  // More than 10 distinct colours shows the pattern varies across the mesh.
  EXPECT_GT(colours.size(), 10u) << "a pattern, not one flat colour";
}

TEST(Headless, AColourTextureSaveSaysItNeedsAGpu) {
  int nextId = 1;
  ColorTextureNode node(nextId);
  // A single triangle with normals at +z and one uv per corner, given all-white colours, enough
  // for hasColors to hold.
  const auto mesh = std::make_shared<Mesh>(MeshData{
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, {{0, 0}, {1, 0}, {0, 1}}, {0, 1, 2}});
  testing_support::updateWith(node, {mesh, std::make_shared<std::vector<glm::vec3>>(3, glm::vec3(1.0f))});
  ASSERT_TRUE(node.hasColors());
  node.path = "never-written.png";
  // With no GPU available the save is refused straight away: it reports false, is not left in
  // progress, explains why in the status and creates no file, checked relative to the working
  // directory.
  EXPECT_FALSE(node.save());
  EXPECT_FALSE(node.isSaving());
  EXPECT_EQ(node.status.text(StatusMessage::Clock::now()),
            "Could not save.\nSaving a texture needs a GPU to render it, and none could be started.");
  EXPECT_FALSE(std::filesystem::exists("never-written.png"));
}

}  // namespace
