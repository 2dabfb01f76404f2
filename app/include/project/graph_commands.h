// The commands of the node view: every edit of the graph a designer makes, as node/command.h defines
// them. Nodes and links are kept by id, never by pointer, so a command stays valid while others take
// nodes away and bring them back (with the same ids).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "node/command.h"
#include "weights/weights_change.h"

struct Node;
struct Link;

// A link by the ids of its nodes and the names of its pins.
struct LinkRecord {
  int id;
  int fromNode;
  std::string fromPin;
  int toNode;
  std::string toPin;
};
LinkRecord recordLink(const Link& link);

// The nodes `nodeIds` name, taken out of the graph: added by the command (undo takes them away, redo
// brings them back) or deleted by it with their links and the further links `linkIds` names (undo
// brings all back with their ids, places, parameters and data). A node's simulation comes back stopped.
std::unique_ptr<Command> addedNodes(std::vector<int> nodeIds, std::string name);
std::unique_ptr<Command> deletedNodes(const Document& document, std::vector<int> nodeIds, std::vector<int> linkIds);

// A link made (replacing the one that entered the same input, if any), or taken away.
std::unique_ptr<Command> linkChange(std::optional<LinkRecord> added, std::optional<LinkRecord> removed);

// Nodes dragged from one place to another: node id to (from, to).
using NodeMoves = std::map<int, std::pair<glm::vec2, glm::vec2>>;
std::unique_ptr<Command> movedNodes(const Document& document, NodeMoves moves);

// A node's parameters and output settings as a project keeps them, for a parameter edit.
nlohmann::json parameterState(Node& node);
// The entry that differs between two parameter states ("feed"); empty when they are equal.
std::string changedEntry(const nlohmann::json& before, const nlohmann::json& after);
// One widget interaction on a node's panel, from its state before to its state after.
std::unique_ptr<Command> parameterEdit(int nodeId, nlohmann::json before, nlohmann::json after);

// One paint stroke on a Paint node.
std::unique_ptr<Command> paintStroke(int nodeId, WeightsChange change);

// The mesh the Mesh node shows: a preset or a custom file.
struct MeshChoice {
  int preset = 0;
  std::string customPath;  // empty for a preset
  bool operator==(const MeshChoice&) const = default;
};
std::unique_ptr<Command> meshChoice(MeshChoice before, MeshChoice after);
