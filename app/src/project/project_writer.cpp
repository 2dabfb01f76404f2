// Writing project files: the graph as JSON, and the file replaced whole.
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "file/replace_file.h"
#include "mesh/mesh_node.h"
#include "project/node_menu.h"
#include "project/project_file.h"
#include "project/project_parameters.h"
#include "project_node_data.h"
#include "project_outputs.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The mesh that is shown. A custom mesh beside or below the project is stored relative to it, so the
// two move together.
json meshSource(const MeshNode& mesh, const fs::path& projectFolder) {
  if (mesh.shownCustomPath.empty()) {
    const auto preset = std::find(MeshNode::presetFiles.begin(), MeshNode::presetFiles.end(), mesh.currentFile);
    const std::size_t index = preset != MeshNode::presetFiles.end() ? preset - MeshNode::presetFiles.begin() : 0;
    return {{"preset", MeshNode::presetLabels[index]}};
  }
  std::error_code error;
  const fs::path absolute = fs::absolute(mesh.shownCustomPath, error).lexically_normal();
  if (error) {
    return {{"path", mesh.shownCustomPath}};
  }
  const fs::path relative = absolute.lexically_relative(projectFolder.lexically_normal());
  const bool below = !relative.empty() && *relative.begin() != "..";
  return {{"path", (below ? relative : absolute).generic_string()}};
}

// The nodes in the order of their ids, which is the order they were made in: a node that comes back
// by undo takes its old place in the file, wherever its vertex now lies.
std::vector<Node*> nodesByIds(const NodeGraphStorage& storage) {
  std::vector<Node*> ordered;
  for (NodeVertex v = 0; v < boost::num_vertices(storage); ++v) {
    ordered.push_back(storage[v].get());
  }
  std::sort(ordered.begin(), ordered.end(), [](const Node* a, const Node* b) { return a->id < b->id; });
  return ordered;
}

json pinEnd(const std::map<const Node*, std::size_t>& numbers, const Pin& pin) {
  return {{"node", numbers.at(pin.node)}, {"pin", pin.name}};
}

}  // namespace

fs::path projectPath(std::string_view typed) {
  fs::path path = fs::absolute(fs::path(typed));
  if (path.extension() != projectExtension) {
    path += projectExtension;
  }
  return path;
}

std::string formatProject(NodeGraph& graph, const NodePositions& positions, const fs::path& projectFolder,
                          ProjectText kind) {
  const NodeGraphStorage& storage = graph.graph();
  const std::vector<Node*> ordered = nodesByIds(storage);
  std::map<const Node*, std::size_t> numbers;
  json nodes = json::array();
  for (Node* each : ordered) {
    Node& node = *each;
    numbers.emplace(each, numbers.size());
    const auto position = positions.find(node.id);
    const glm::vec2 at = position != positions.end() ? position->second : glm::vec2(0.0f);
    json saved = {{"type", kindTitle(node)}, {"position", {at.x, at.y}}};
    if (json parameters = saveParameters(node); !parameters.empty()) {
      saved["parameters"] = std::move(parameters);
    }
    if (json output = saveOutputSettings(node); !output.empty()) {
      saved["output"] = std::move(output);
    }
    if (json data = saveNodeData(node, kind); !data.empty()) {
      saved["data"] = std::move(data);
    }
    nodes.push_back(std::move(saved));
  }
  // Every input takes at most one link, so links in the order of the inputs they enter are in one
  // order whatever order they were made in.
  std::vector<const Link*> sortedLinks;
  for (LinkEdge edge : boost::make_iterator_range(boost::edges(storage))) {
    sortedLinks.push_back(&storage[edge]);
  }
  const auto inputKey = [&numbers](const Link* link) {
    const Pin* input = link->endPin;
    return std::pair(numbers.at(input->node), input - input->node->inputs.data());
  };
  std::sort(sortedLinks.begin(), sortedLinks.end(),
            [&inputKey](const Link* a, const Link* b) { return inputKey(a) < inputKey(b); });
  json links = json::array();
  for (const Link* link : sortedLinks) {
    links.push_back({{"from", pinEnd(numbers, *link->startPin)}, {"to", pinEnd(numbers, *link->endPin)}});
  }
  json project = {{"version", projectFormatVersion}, {"nodes", std::move(nodes)}, {"links", std::move(links)}};
  if (const auto* mesh = dynamic_cast<const MeshNode*>(graph.rootNode())) {
    project["mesh"] = meshSource(*mesh, projectFolder);
  }
  if (kind == ProjectText::File && graph.selectedNode()) {
    project["selected"] = numbers.at(graph.selectedNode());
  }
  return project.dump(2) + "\n";
}

std::string saveProject(const fs::path& path, NodeGraph& graph, const NodePositions& positions) {
  const std::string text = formatProject(graph, positions, fs::absolute(path).parent_path());
  if (!replaceFile(path.string(), text)) {
    return path.filename().string() + ": could not write the file (is its folder missing or read-only?)";
  }
  return {};
}
