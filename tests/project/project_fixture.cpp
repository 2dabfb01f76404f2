/*
 * Helpers that turn a node graph into comparable lines of text, move every parameter off its
 * current value, add a preset mesh and run each test inside its own temporary folder. describe
 * walks the vertices in storage order and prints each parameter through ValueText. It then prints
 * each link by the vertex indices of its two ends. setEveryParameter applies MoveOffCurrent to
 * every entry and notifies the node's parameter set once per group. SetUp switches the working
 * directory to the test's folder, and TearDown switches it back.
 */
#include "project/project_fixture.h"

#include <cstdio>
#include <typeinfo>

#include "mesh/mesh_node.h"
#include "node/parameter_group.h"
#include "node/version.h"
#include "output/color_texture_node.h"
#include "output/mesh_colors_output_node.h"
#include "weights/paint_node.h"

namespace project_testing {

namespace {

// Nine significant digits are enough for distinct floats to print differently, so 0.1f prints as
// 0.100000001.
std::string number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

struct ValueText {
  std::string operator()(const FloatParameter& p) const { return number(p.value.load()); }
  std::string operator()(const IntParameter& p) const { return std::to_string(p.value.load()); }
  std::string operator()(const BoolParameter& p) const { return p.value.load() ? "true" : "false"; }
  std::string operator()(const Color3Parameter& p) const {
    const glm::vec3 c = p.value.load();
    return number(c.r) + " " + number(c.g) + " " + number(c.b);
  }
};

struct MoveOffCurrent {
  void operator()(FloatParameter& p) const {
    const float current = p.value.load();
    const bool bounded = p.min != unboundedFloatMin && p.max != unboundedFloatMax;
    const float moved = bounded ? p.min + 0.37f * (p.max - p.min) : current + 1.25f;
    // A bounded float moves to 37% of its range, so [0, 2] gives 0.74; if it already holds that
    // value, 61% is used instead.
    p.value.store(moved != current ? moved : p.min + 0.61f * (p.max - p.min));
  }
  void operator()(IntParameter& p) const {
    const int current = p.value.load();
    // Steps up unless already at max: with max 8, a value of 3 becomes 4 and a value of 8 becomes
    // 7.
    p.value.store(current < p.max ? current + 1 : current - 1);
  }
  void operator()(BoolParameter& p) const { p.value.store(!p.value.load()); }
  void operator()(Color3Parameter& p) const {
    const glm::vec3 moved(0.2f, 0.4f, 0.6f);
    // Alternates between two fixed colours inside [0, 1], so a colour is changed whichever of them
    // it holds.
    p.value.store(p.value.load() != moved ? moved : glm::vec3(0.3f, 0.5f, 0.7f));
  }
};

}  // namespace

std::vector<std::string> describe(NodeGraph& graph, const NodePositions& positions) {
  const NodeGraphStorage& storage = graph.graph();
  std::vector<std::string> lines;
  // Nodes are named by vertex index here and in the link lines, so two graphs compare equal even
  // when their node ids differ.
  for (NodeVertex v = 0; v < boost::num_vertices(storage); ++v) {
    Node& node = *storage[v];
    // Every node of the graph needs an entry in positions.
    const glm::vec2 at = positions.at(node.id);
    lines.push_back(std::to_string(v) + " " + typeid(node).name() + " at " + number(at.x) + ", " + number(at.y));
    for (ParameterGroup* group : node.parameterGroups()) {
      for (const ParameterEntry& entry : group->entries()) {
        lines.push_back("  " + group->name + "/" + entry.name + " = " + std::visit(ValueText{}, entry.parameter));
      }
    }
    if (const auto* output = dynamic_cast<const MeshColorsOutputNode*>(&node)) {
      lines.push_back("  path = " + output->path);
    }
    if (const auto* paint = dynamic_cast<const PaintNode*>(&node)) {
      // The weights are summarised as a count and a folded value rather than listed one by one.
      lines.push_back("  weights " + std::to_string(paint->weights().size()) + ", hash " +
                      std::to_string(foldContents(0, paint->weights())));
    }
    if (const auto* texture = dynamic_cast<const ColorTextureNode*>(&node)) {
      lines.push_back("  size = " + std::to_string(texture->size) + ", padding = " + std::to_string(texture->padding));
    }
  }
  for (LinkEdge edge : boost::make_iterator_range(boost::edges(storage))) {
    const Link& link = storage[edge];
    lines.push_back("link " + std::to_string(*graph.findVertex(link.startPin->node)) + "." + link.startPin->name +
                    " -> " + std::to_string(*graph.findVertex(link.endPin->node)) + "." + link.endPin->name);
  }
  const auto& mesh = dynamic_cast<const MeshNode&>(*graph.rootNode());
  lines.push_back("mesh " + (mesh.useCustom ? mesh.customPath : mesh.currentFile));
  lines.push_back("selected " + std::to_string(*graph.findVertex(graph.selectedNode())));
  return lines;
}

void setEveryParameter(Node& node) {
  for (ParameterGroup* group : node.parameterGroups()) {
    for (const ParameterEntry& entry : group->entries()) {
      // Looked up again through group->entry by name, because entries() yields const entries that
      // cannot be changed.
      std::visit(MoveOffCurrent{}, group->entry(entry.name).parameter);
    }
    if (IParameters* set = node.parameters()) {
      // Runs after each group's entries have moved, before the next group is touched.
      set->groupChanged(*group);
    }
  }
  // The settings of the nodes that save files, each off its default too.
  if (auto* output = dynamic_cast<MeshColorsOutputNode*>(&node)) {
    output->path = "exports/petal " + output->path + "x";
  }
  if (auto* texture = dynamic_cast<ColorTextureNode*>(&node)) {
    // Both sizes and both paddings lie among the values a file accepts: sizes from 256 to 4096,
    // padding within [0, 16].
    texture->size = texture->size == 2048 ? 1024 : 2048;
    texture->padding = texture->padding == 5 ? 6 : 5;
  }
}

MeshNode* addMesh(NodeGraph& graph, int preset) {
  auto* mesh = graph.addNode<MeshNode>();
  mesh->selectedPreset = preset;
  // The int preset is cast to index presetFiles, so it must lie within that table.
  mesh->currentFile = MeshNode::presetFiles[static_cast<std::size_t>(preset)];
  EXPECT_TRUE(mesh->load());
  return mesh;
}

void ProjectTest::SetUp() {
  previous = std::filesystem::current_path();
  // Relative paths in a test resolve inside its temporary folder.
  std::filesystem::current_path(folder.path);
}

void ProjectTest::TearDown() {
  // Skipped when SetUp never recorded a folder to return to.
  if (!previous.empty()) {
    std::filesystem::current_path(previous);
  }
}

}  // namespace project_testing
