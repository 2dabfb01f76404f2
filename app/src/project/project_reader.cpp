// Opening project files: the whole new graph is built before anyone sees it, so a refusal leaves
// nothing behind but a message.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "mesh/mesh_node.h"
#include "node/simulation_node.h"
#include "project/node_menu.h"
#include "project/project_file.h"
#include "project/project_parameters.h"
#include "project_node_data.h"
#include "project_outputs.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Beyond 2^24 a float no longer holds every whole number, and readNode refuses positions past it.
constexpr double kLargestCanvasCoordinate = 16777216.0;  // 2^24

// Also throws when object is not a JSON object, so callers need not check its kind first.
const json& member(const json& object, const char* key, const std::string& where) {
  if (!object.is_object() || !object.contains(key)) {
    throw ProjectError(where + " has no \"" + key + "\"");
  }
  return object[key];
}

std::string nodeLabel(std::size_t index, const Node& node) {
  return "node " + std::to_string(index) + " (" + node.name + ")";
}

// The custom mesh file a "mesh" entry names, resolved against the project's folder.
std::optional<fs::path> customMesh(const json& source, const fs::path& projectFolder) {
  if (!source.is_object() || !source.contains("path") || !source["path"].is_string()) {
    return std::nullopt;
  }
  const fs::path path = source["path"].get<std::string>();
  // Relative paths are taken from the project's folder; lexically_normal folds "." and ".."
  // without touching the disk, so folder /p with "meshes/../leaf.obj" gives /p/leaf.obj.
  return (path.is_absolute() ? path : projectFolder / path).lexically_normal();
}

// Builds a new graph from a parsed project in a fixed order: make every node, drop the links the
// menus queued, load the mesh, restore each node, then make the links and select a node. Any
// problem throws ProjectError, and the graph, which the reader owns until read returns it, is
// destroyed with the reader.
class ProjectReader {
 public:
  ProjectReader(const fs::path& projectFolder, const NodeMenuContext& lent, MeshLoadOutcome* preloaded)
      : projectFolder(projectFolder), lent(lent), preloaded(preloaded), graph(std::make_unique<NodeGraph>()) {}

  ProjectLoad read(const json& project) {
    readVersion(project);
    const json& savedNodes = member(project, "nodes", "the project");
    if (!savedNodes.is_array() || savedNodes.empty()) {
      throw ProjectError("\"nodes\" is not a list starting with the Mesh node");
    }
    // Every node is made before any is read, so the node numbers in links resolve through nodes,
    // and the Mesh node is nodes[0].
    for (std::size_t index = 0; index < savedNodes.size(); ++index) {
      addNode(index, savedNodes[index]);
    }
    // Nodes added through the menus queue a link from the mesh: the file says which links exist.
    graph->discardPendingLinks();
    // The mesh loads before any node is read, since restoreNodeData measures saved arrays against
    // the opened mesh.
    readMesh(member(project, "mesh", "the project"));
    for (std::size_t index = 0; index < savedNodes.size(); ++index) {
      readNode(index, savedNodes[index]);
    }
    const json& savedLinks = member(project, "links", "the project");
    if (!savedLinks.is_array()) {
      throw ProjectError("\"links\" is not a list");
    }
    for (std::size_t index = 0; index < savedLinks.size(); ++index) {
      readLink(index, savedLinks[index]);
    }
    // selectedIndex gives 0, the Mesh node, when the file names no selection.
    graph->selectNode(nodes[selectedIndex(project)]);
    return ProjectLoad{std::move(graph), std::move(positions), std::move(notes)};
  }

 private:
  static void readVersion(const json& project) {
    const json& version = member(project, "version", "the file");
    // A version that is not an integer or is below 1 is refused, and so is one above
    // projectFormatVersion, with both numbers in the message.
    if (!version.is_number_integer() || version.get<long long>() < 1) {
      throw ProjectError("\"version\" is not a format version");
    }
    if (version.get<long long>() > projectFormatVersion) {
      throw ProjectError("written in format version " + version.dump() + " by a newer Orvessa; this one reads up to " +
                         std::to_string(projectFormatVersion));
    }
  }

  void addNode(std::size_t index, const json& saved) {
    const std::string where = "node " + std::to_string(index);
    const json& type = member(saved, "type", where);
    if (!type.is_string()) {
      throw ProjectError(where + ": \"type\" is not a name");
    }
    const std::string typeName = type.get<std::string>();
    // Only the first node may be, and must be, "Mesh": a Mesh node later, or any other type first,
    // is refused.
    if ((index == 0) != (typeName == "Mesh")) {
      throw ProjectError(where + ": the Mesh node comes first and only once, found \"" + typeName + "\"");
    }
    if (index == 0) {
      nodes.push_back(graph->addNode<MeshNode>());
      return;
    }
    // Saved types are menu titles, so a type is found by the same text the menu shows.
    const NodeMenuItem* item = findMenuItem(typeName);
    if (!item) {
      throw ProjectError(where + ": unknown node type \"" + typeName + "\"");
    }
    Node* node = item->add(*graph, lent);
    // Null comes from an item, such as Paint, that needs a camera and input the context does not
    // lend.
    if (!node) {
      throw ProjectError(where + ": a \"" + typeName + "\" node cannot be made without the 3D view");
    }
    nodes.push_back(node);
  }

  void readMesh(const json& source) {
    auto* mesh = static_cast<MeshNode*>(nodes[0]);
    // A usable "path" takes precedence over "preset"; a preset is stored as its index in
    // presetLabels, and the same index picks its file from presetFiles.
    if (const std::optional<fs::path> custom = customMesh(source, projectFolder)) {
      mesh->customPath = custom->string();
      mesh->useCustom = true;
    } else if (source.contains("preset") && source["preset"].is_string()) {
      const std::string preset = source["preset"].get<std::string>();
      const auto& labels = MeshNode::presetLabels;
      const auto found = std::find(labels.begin(), labels.end(), preset);
      if (found == labels.end()) {
        throw ProjectError("the Mesh node: unknown preset \"" + preset + "\"");
      }
      mesh->selectedPreset = static_cast<int>(found - labels.begin());
      mesh->currentFile = MeshNode::presetFiles[static_cast<std::size_t>(mesh->selectedPreset)];
    } else {
      throw ProjectError("the Mesh node: \"mesh\" names neither a \"preset\" nor a \"path\"");
    }
    const std::string shown = mesh->useCustom ? mesh->customPath : mesh->currentFile;
    // A preloaded outcome is used only for a custom mesh and is moved out; otherwise the mesh
    // loads itself. On failure, the node's status text supplies the reason.
    if (!(preloaded && mesh->useCustom ? mesh->publishLoaded(std::move(*preloaded)) : mesh->load())) {
      const std::string why = mesh->statusText(StatusMessage::Clock::now()).value_or("");
      throw ProjectError("the Mesh node: could not load " + shown + ":\n" + why);
    }
  }

  void readNode(std::size_t index, const json& saved) {
    Node& node = *nodes[index];
    const std::string where = nodeLabel(index, node);
    const json& position = member(saved, "position", where);
    if (!position.is_array() || position.size() != 2 || !position[0].is_number() || !position[1].is_number()) {
      throw ProjectError(where + ": \"position\" is not [x, y]");
    }
    // Canvas places are floats: whole numbers stay exact up to 2^24, and a larger one (or one beyond
    // float's range, which could not even be converted) is no place a node was dragged to.
    for (const json& coordinate : position) {
      // get<double> works for any JSON number, so a huge value is compared before any conversion
      // to float.
      if (std::abs(coordinate.get<double>()) > kLargestCanvasCoordinate) {
        throw ProjectError(where + ": \"position\" [" + position[0].dump() + ", " + position[1].dump() +
                           "] lies beyond the canvas");
      }
    }
    // Positions are keyed by node id, not by their number in the file.
    positions[node.id] = glm::vec2(position[0].get<float>(), position[1].get<float>());
    if (saved.contains("parameters")) {
      restoreParameters(node, saved["parameters"], where, notes);
    }
    if (saved.contains("output")) {
      restoreOutputSettings(node, saved["output"], where, notes);
    }
    if (saved.contains("data")) {
      restoreNodeData(node, saved["data"], openedMesh().get(), where, notes);
    }
    if (auto* simulation = dynamic_cast<SimulationNode*>(&node)) {
      // openStopped is called only after the parameters, output settings and data have been
      // restored.
      simulation->openStopped();
    }
  }

  // The mesh readMesh loaded.
  std::shared_ptr<const Mesh> openedMesh() const {
    // Reads the data of the Mesh node's "mesh" output, so it is only meaningful after readMesh has
    // run.
    return std::static_pointer_cast<const Mesh>(nodes[0]->findOutput("mesh")->data);
  }

  // One end of a link: the node by its number, the pin by its name.
  Pin* pinEnd(const json& end, bool output, const std::string& where) {
    const json& node = member(end, "node", where);
    const json& pin = member(end, "pin", where);
    // A negative or fractional node number fails is_number_unsigned, and one past the last node is
    // refused before indexing.
    if (!node.is_number_unsigned() || node.get<std::size_t>() >= nodes.size() || !pin.is_string()) {
      throw ProjectError(where + ": " + end.dump() + " names no node and pin of the project");
    }
    Node& owner = *nodes[node.get<std::size_t>()];
    Pin* found = output ? owner.findOutput(pin.get<std::string>()) : owner.findInput(pin.get<std::string>());
    if (!found) {
      throw ProjectError(where + ": " + nodeLabel(node.get<std::size_t>(), owner) + " has no " +
                         (output ? "output" : "input") + " \"" + pin.get<std::string>() + "\"");
    }
    return found;
  }

  void readLink(std::size_t index, const json& saved) {
    std::string where = "link " + std::to_string(index);
    Pin* from = pinEnd(member(saved, "from", where), true, where);
    Pin* to = pinEnd(member(saved, "to", where), false, where);
    where += " (" + from->node->name + "." + from->name + " -> " + to->node->name + "." + to->name + ")";
    // Each input takes at most one link; insert reports false for an input that is already linked.
    if (!linkedInputs.insert(to).second) {
      throw ProjectError(where + ": that input already has a link");
    }
    if (from->type != to->type) {
      throw ProjectError(where + ": the pins carry different kinds of data");
    }
    // Pin kinds are checked before createLink, and a false result from it is reported as a cycle.
    if (!graph->createLink(from, to)) {
      throw ProjectError(where + ": the link would close a cycle");
    }
  }

  std::size_t selectedIndex(const json& project) const {
    if (!project.contains("selected")) {
      return 0;
    }
    const json& selected = project["selected"];
    if (!selected.is_number_unsigned() || selected.get<std::size_t>() >= nodes.size()) {
      throw ProjectError("\"selected\" is not the number of a node");
    }
    return selected.get<std::size_t>();
  }

  fs::path projectFolder;
  NodeMenuContext lent;
  MeshLoadOutcome* preloaded;
  std::unique_ptr<NodeGraph> graph;
  std::vector<Node*> nodes;  // by their number in the file
  NodePositions positions;
  std::set<const Pin*> linkedInputs;
  std::string notes;
};

// The library's message without its "[json.exception...]" prefix.
std::string parseProblem(const json::exception& error) {
  const std::string text = error.what();
  // Keeps the text after the first "] "; a message without one is kept whole.
  const std::size_t end = text.find("] ");
  return end == std::string::npos ? text : text.substr(end + 2);
}

}  // namespace

ProjectLoad parseProject(std::string_view text, const fs::path& projectFolder, const NodeMenuContext& lent,
                         MeshLoadOutcome* preloaded) {
  // Errors of any of the three kinds become a ProjectLoad with no graph and a message.
  try {
    return ProjectReader(projectFolder, lent, preloaded).read(json::parse(text));
  } catch (const json::parse_error& error) {
    return ProjectLoad{nullptr, {}, "not a project file (" + parseProblem(error) + ")"};
  } catch (const json::exception& error) {
    // Other library errors, such as a get on a value of another kind, keep the library's text.
    return ProjectLoad{nullptr, {}, parseProblem(error)};
  } catch (const ProjectError& error) {
    return ProjectLoad{nullptr, {}, error.what()};
  }
}

std::optional<fs::path> projectCustomMesh(std::string_view text, const fs::path& projectFolder) {
  // Parsing without exceptions gives a discarded value for bad text, which is no object, so bad
  // text returns nothing instead of throwing.
  const json project = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!project.is_object() || !project.contains("mesh")) {
    return std::nullopt;
  }
  return customMesh(project["mesh"], projectFolder);
}

std::optional<std::string> readProjectText(const fs::path& path, std::string& problem) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  std::error_code ignored;
  // A directory is refused even when the stream has opened on it.
  if (!file || fs::is_directory(path, ignored)) {
    problem = path.filename().string() + ": could not read the file (is the name right?)";
    return std::nullopt;
  }
  text << file.rdbuf();
  return std::move(text).str();
}

ProjectLoad parseProjectFile(const fs::path& path, std::string_view text, const NodeMenuContext& lent,
                             MeshLoadOutcome* preloaded) {
  // Relative mesh paths resolve against the project's absolute folder, so a bare file name still
  // has a parent folder.
  ProjectLoad load = parseProject(text, fs::absolute(path).parent_path(), lent, preloaded);
  // The message holds either the error or the notes of a load that succeeded, and either one is
  // prefixed with the file name.
  if (!load.message.empty()) {
    load.message = path.filename().string() + ": " + load.message;
  }
  return load;
}

ProjectLoad loadProject(const fs::path& path, const NodeMenuContext& lent) {
  std::string problem;
  const std::optional<std::string> text = readProjectText(path, problem);
  if (!text) {
    return ProjectLoad{nullptr, {}, problem};
  }
  return parseProjectFile(path, *text, lent);
}
