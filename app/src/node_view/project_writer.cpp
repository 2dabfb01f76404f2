// Writing project files: the graph as JSON, and the file replaced whole.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "file/replace_file.h"
#include "mesh/mesh_node.h"
#include "node/node_menu.h"
#include "node/project_file.h"
#include "project_node_data.h"
#include "project_outputs.h"
#include "project_parameters.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The mesh that is shown. A custom mesh beside or below the project is stored relative to it, so the
// two move together.
json meshSource(const MeshNode& mesh, const fs::path& projectFolder) {
  // An empty custom path means a preset. It is found by matching currentFile in presetFiles and
  // stored by its label; a file not in the list falls back to the label at index 0.
  if (mesh.shownCustomPath.empty()) {
    const auto preset = std::find(MeshNode::presetFiles.begin(), MeshNode::presetFiles.end(), mesh.currentFile);
    const std::size_t index = preset != MeshNode::presetFiles.end() ? preset - MeshNode::presetFiles.begin() : 0;
    return {{"preset", MeshNode::presetLabels[index]}};
  }
  std::error_code error;
  // lexically_normal drops "." and ".." segments, so the path compares fairly with the normalised
  // project folder.
  const fs::path absolute = fs::absolute(mesh.shownCustomPath, error).lexically_normal();
  if (error) {
    // If the absolute path cannot be formed, the path is stored as it was given.
    return {{"path", mesh.shownCustomPath}};
  }
  const fs::path relative = absolute.lexically_relative(projectFolder.lexically_normal());
  // Example: folder /p with mesh /p/meshes/a.obj gives "meshes/a.obj", stored relative. Mesh
  // /q/a.obj gives "../q/a.obj", which starts with "..", so the absolute path is stored. An empty
  // result also picks the absolute path. generic_string writes forward slashes.
  const bool below = !relative.empty() && *relative.begin() != "..";
  return {{"path", (below ? relative : absolute).generic_string()}};
}

// A pin end is stored by its node's vertex index. Nodes are written in vertex order, so this is
// also the node's place in "nodes". The pin's node must be in the graph.
json pinEnd(const NodeGraph& graph, const Pin& pin) {
  return {{"node", *graph.findVertex(pin.node)}, {"pin", pin.name}};
}

}  // namespace

// Appends the extension when it is missing. "scene" gets it added, and "a.txt" becomes "a.txt"
// plus the extension, since += keeps the old one.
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
  json nodes = json::array();
  // Writing in vertex order makes each node's array index equal the vertex number that pinEnd and
  // "selected" refer to.
  for (NodeVertex v = 0; v < boost::num_vertices(storage); ++v) {
    Node& node = *storage[v];
    const NodeMenuItem* item = findMenuItem(node);
    const auto position = positions.find(node.id);
    // A node with no stored position is saved at the origin.
    const glm::vec2 at = position != positions.end() ? position->second : glm::vec2(0.0f);
    // The type is the node's menu title when one is found, otherwise the node's name.
    json saved = {{"type", item ? item->title : node.name}, {"position", {at.x, at.y}}};
    // Empty parameter, output and data sections are left out of the node's entry.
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
  json links = json::array();
  for (LinkEdge edge : boost::make_iterator_range(boost::edges(storage))) {
    const Link& link = storage[edge];
    links.push_back({{"from", pinEnd(graph, *link.startPin)}, {"to", pinEnd(graph, *link.endPin)}});
  }
  json project = {{"version", projectFormatVersion}, {"nodes", std::move(nodes)}, {"links", std::move(links)}};
  // "mesh" is written only when the root node is a MeshNode.
  if (const auto* mesh = dynamic_cast<const MeshNode*>(graph.rootNode())) {
    project["mesh"] = meshSource(*mesh, projectFolder);
  }
  // Work text leaves the selection out, so two graphs that differ only in what is selected give
  // the same Work text.
  if (kind == ProjectText::File && graph.selectedNode()) {
    project["selected"] = *graph.findVertex(graph.selectedNode());
  }
  // dump(2) indents by two spaces; the trailing newline ends the file with a line break.
  return project.dump(2) + "\n";
}

// Returns an empty string on success, otherwise a message naming the file.
std::string saveProject(const fs::path& path, NodeGraph& graph, const NodePositions& positions) {
  const std::string text = formatProject(graph, positions, fs::absolute(path).parent_path());
  if (!replaceFile(path.string(), text)) {
    return path.filename().string() + ": could not write the file (is its folder missing or read-only?)";
  }
  return {};
}
