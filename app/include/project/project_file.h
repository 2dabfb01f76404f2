// Project files: the whole node graph as JSON, so a designer picks the work up where it was left.
// A file holds a format version, the Mesh node's source (a preset name, or a custom path stored
// relative to the project file when the mesh lies beside or below it), every node by its stable type
// name (the title of its class in the add-node menus) with its place in the editor and every
// parameter entry by group and name, the viewed node, and every link by node number and pin names.
// A Paint node keeps its painted weights and a simulation node with "keep result in project" on its run
// (version 2 on; arrays are stored compressed, exactly); simulations open stopped. Version 1 files open
// as before.
//
// Plain code without a GUI: the view hands in the editor's node positions and takes back a graph.
//
//   std::string problem = saveProject(projectPath("petal"), graph, positions);  // empty on success
//   ProjectLoad opened = loadProject(projectPath("petal"), NodeMenuContext{});
//   if (opened.graph) { /* replace the open graph; show opened.message if any */ } else { /* show opened.message */ }
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "node/node_graph.h"
#include "project/node_menu.h"

struct MeshLoadOutcome;

inline constexpr int projectFormatVersion = 2;
inline constexpr std::string_view projectExtension = ".orvessa";

// Editor positions (canvas units, top-left corners) by node id.
using NodePositions = std::map<int, glm::vec2>;

struct ProjectLoad {
  // The complete new graph, or null when the file was refused as a whole.
  std::unique_ptr<NodeGraph> graph;
  // Positions of the new graph's nodes, by their ids.
  NodePositions positions;
  // Why the file was refused, or what was adjusted while opening it (values brought into their
  // bounds), one line each; empty when the file opened as it was.
  std::string message;
};

// The file a typed path names: relative paths resolve against the working directory, and
// ".orvessa" is appended when the name does not end in it.
std::filesystem::path projectPath(std::string_view typed);

// What a project text holds: a file holds the viewed node too; the text that tells unsaved changes
// leaves it out, since looking at another node changes nothing of the work.
enum class ProjectText { File, Work };

// The JSON text of `graph` for a file in `projectFolder` (an absolute path).
std::string formatProject(NodeGraph& graph, const NodePositions& positions, const std::filesystem::path& projectFolder,
                          ProjectText kind = ProjectText::File);

// Builds a new graph from the text of a file in `projectFolder`; nothing of it survives a refusal.
// The message names the node or link concerned.
// `lent` is what the view lends to the nodes it creates (see NodeMenuContext).
// `preloaded`, when given, is the outcome of loading the file projectCustomMesh names, done ahead (in
// the background): the Mesh node takes it instead of loading the file again.
ProjectLoad parseProject(std::string_view text, const std::filesystem::path& projectFolder,
                         const NodeMenuContext& lent = {}, MeshLoadOutcome* preloaded = nullptr);

// The PLY file a project text's Mesh node loads when it names one (not a preset), as parseProject
// resolves it; nothing for a preset or a text that is no project.
std::optional<std::filesystem::path> projectCustomMesh(std::string_view text,
                                                       const std::filesystem::path& projectFolder);

// Writes the file beside its target and renames it over it (an existing file keeps its permission
// bits). Returns why it failed, or an empty string.
std::string saveProject(const std::filesystem::path& path, NodeGraph& graph, const NodePositions& positions);

// Where the recovery copy of a project is kept while it has unsaved changes: beside its file, with
// ".recovery" appended to the name, or, for a project without a file, "orvessa/unsaved.orvessa" in
// the user's state folder ($XDG_STATE_HOME when it is an absolute path, else ~/.local/state).
std::filesystem::path recoveryPath(const std::filesystem::path& projectFile);

// A project file's text; nothing when it cannot be read, and `problem` says why (starting with the
// file's name).
std::optional<std::string> readProjectText(const std::filesystem::path& path, std::string& problem);

// parseProject of the text of the file at `path`; every message starts with the file's name.
ProjectLoad parseProjectFile(const std::filesystem::path& path, std::string_view text, const NodeMenuContext& lent = {},
                             MeshLoadOutcome* preloaded = nullptr);

// Reads and parses the file; every message starts with the file's name.
ProjectLoad loadProject(const std::filesystem::path& path, const NodeMenuContext& lent = {});
