/*
 * Builds the undoable commands of the node graph. Each Command subclass keeps enough to apply and
 * revert one edit, names itself and estimates the bytes it holds. NodesCommand serves both adding
 * and deleting. takeAway records each affected node and link, then removes the links before the
 * nodes. makeAgain rebuilds nodes through their menu items under their old ids, restores their
 * state and relinks them. The link, move, parameter, paint and mesh commands keep before and after
 * values and write back one or the other. The factories at the end build these, and deletedNodes
 * first drops ids that no longer apply.
 */
#include "project/graph_commands.h"

#include <algorithm>
#include <utility>

#include "mesh/mesh_node.h"
#include "node/node_graph.h"
#include "node/simulation_node.h"
#include "project/node_menu.h"
#include "project/project_parameters.h"
#include "project_node_data.h"
#include "project_outputs.h"
#include "weights/paint_node.h"

using nlohmann::json;

namespace {

// The length of the compact JSON text, used as the memory estimate of a stored value.
std::size_t jsonBytes(const json& value) {
  return value.dump().size();
}

// Everything a node holds that its file keeps, and where it lies: enough to make it again.
struct NodeRecord {
  int id;
  // Null for a kind with no menu item; makeAgain then skips the record.
  const NodeMenuItem* item;
  glm::vec2 place;
  json parameters;
  json output;
  // The node's own data, saved as for a project file.
  json data;
};

NodeRecord recordNode(const Document& document, Node& node) {
  return NodeRecord{node.id,
                    findMenuItem(node),
                    document.places.place(node.id),
                    saveParameters(node),
                    saveOutputSettings(node),
                    saveNodeData(node, ProjectText::File)};
}

// The data on the root node's "mesh" output as a Mesh, or null when there is no root node or no
// such pin.
std::shared_ptr<const Mesh> shownMesh(const NodeGraph& graph) {
  const Pin* output = graph.rootNode() ? graph.rootNode()->findOutput("mesh") : nullptr;
  return output ? std::static_pointer_cast<const Mesh>(output->data) : nullptr;
}

// What was saved from the node's own state cannot fail to restore, and comes back exactly.
void restoreState(Node& node, const json& parameters, const json& output) {
  // Notes from restoring are collected and dropped.
  std::string notes;
  const std::string where = kindTitle(node);
  if (!parameters.empty()) {
    // OutOfBounds::Keep lets a saved value outside its bounds come back as it was.
    restoreParameters(node, parameters, where, notes, OutOfBounds::Keep);
  }
  if (!output.empty()) {
    restoreOutputSettings(node, output, where, notes);
  }
}

void makeAgain(Document& document, const NodeRecord& record) {
  if (!record.item) {
    return;  // only the Mesh node has no menu item, and it is never taken away
  }
  // The graph starts handing out ids at the recorded one, so the rebuilt node can take its old id,
  // which the place and the link records refer to.
  document.graph.reuseIdsFrom(record.id);
  Node* node = record.item->add(document.graph, document.lent);
  if (!node) {
    return;
  }
  // Links pending to the new node are dropped; the recorded links come back through linkAgain.
  document.graph.discardPendingLinksTo(node);
  restoreState(*node, record.parameters, record.output);
  // Data is restored against the mesh shown now; a ProjectError leaves the node as it was added.
  if (!record.data.empty()) {
    std::string notes;
    try {
      restoreNodeData(*node, record.data, shownMesh(document.graph).get(), kindTitle(*node), notes);
    } catch (const ProjectError&) {
      // A run kept on another mesh than the one shown now: the node starts afresh, as it would from a file.
    }
  }
  // A restored simulation opens stopped.
  if (auto* simulation = dynamic_cast<SimulationNode*>(node)) {
    simulation->openStopped();
  }
  document.places.setPlace(record.id, record.place);
}

// Does nothing when a node or pin is gone, for example when one end belonged to a node that could
// not be rebuilt.
void linkAgain(Document& document, const LinkRecord& record) {
  Node* from = document.graph.findNode(record.fromNode);
  Node* to = document.graph.findNode(record.toNode);
  Pin* start = from ? from->findOutput(record.fromPin) : nullptr;
  Pin* end = to ? to->findInput(record.toPin) : nullptr;
  if (!start || !end) {
    return;
  }
  // Linking selects the child; bringing links back is no reason to change the viewed node.
  Node* viewed = document.graph.selectedNode();
  document.graph.addLink(from, to, Link{record.id, start, end});
  document.graph.selectNode(viewed);
}

// One command for both directions: with adds set, apply rebuilds and revert removes; a delete does
// the opposite.
class NodesCommand : public Command {
 public:
  NodesCommand(bool adds, std::vector<int> nodeIds, std::vector<int> linkIds, std::string name)
      : adds(adds), nodeIds(std::move(nodeIds)), linkIds(std::move(linkIds)), title(std::move(name)) {}

  std::string name() const override { return title; }
  void apply(Document& document) override { adds ? makeAgain(document) : takeAway(document); }
  void revert(Document& document) override { adds ? takeAway(document) : makeAgain(document); }
  std::size_t bytes() const override { return heldBytes; }

  // Takes the nodes and links away, keeping what brings them back.
  void takeAway(Document& document) {
    // Records are taken afresh on every take-away, so they hold the nodes as they are at that
    // moment, with any later edits.
    nodes.clear();
    links.clear();
    NodeGraph& graph = document.graph;
    // All links are recorded while the graph is still whole: every link touching a listed node,
    // plus the listed links themselves.
    for (LinkEdge edge : boost::make_iterator_range(boost::edges(graph.graph()))) {
      const Link& link = graph.graph()[edge];
      const bool touches = std::find(nodeIds.begin(), nodeIds.end(), link.startPin->node->id) != nodeIds.end() ||
                           std::find(nodeIds.begin(), nodeIds.end(), link.endPin->node->id) != nodeIds.end();
      if (touches || std::find(linkIds.begin(), linkIds.end(), link.id) != linkIds.end()) {
        links.push_back(recordLink(link));
      }
    }
    for (int id : nodeIds) {
      // A node that is gone or not deletable is neither recorded nor removed, so it is not rebuilt
      // either.
      if (Node* node = graph.findNode(id); node && graph.isDeletable(id)) {
        nodes.push_back(recordNode(document, *node));
      }
    }
    for (const LinkRecord& link : links) {
      graph.removeLink(link.id);
    }
    for (const NodeRecord& node : nodes) {
      graph.removeNode(node.id);
    }
    // The estimate restarts at the object's size, then adds each record's JSON text and a fixed
    // size per link.
    heldBytes = sizeof(*this);
    for (const NodeRecord& node : nodes) {
      heldBytes += jsonBytes(node.parameters) + jsonBytes(node.output) + jsonBytes(node.data);
    }
    heldBytes += links.size() * sizeof(LinkRecord);
  }

  void makeAgain(Document& document) {
    // Nodes are rebuilt first, so linkAgain finds both ends of each link.
    for (const NodeRecord& node : nodes) {
      ::makeAgain(document, node);
    }
    for (const LinkRecord& link : links) {
      linkAgain(document, link);
    }
  }

  // Whether taking away found anything.
  bool empty() const { return nodes.empty() && links.empty(); }

 private:
  bool adds;
  // The nodes to take away; for an add, the nodes that were added.
  std::vector<int> nodeIds;
  // Links to take away on their own, beside those touching the nodes.
  std::vector<int> linkIds;
  std::string title;
  std::vector<NodeRecord> nodes;
  std::vector<LinkRecord> links;
  // The object's size until a take-away measures the records.
  std::size_t heldBytes = sizeof(*this);
};

class LinkCommand : public Command {
 public:
  LinkCommand(std::optional<LinkRecord> added, std::optional<LinkRecord> removed)
      : added(std::move(added)), removed(std::move(removed)) {}

  std::string name() const override { return added && removed ? "Replace link" : added ? "Link" : "Unlink"; }
  void apply(Document& document) override {
    // The old link goes before the new one, and revert removes the new one before restoring the
    // old, so both never exist together.
    if (removed) {
      document.graph.removeLink(removed->id);
    }
    if (added) {
      linkAgain(document, *added);
    }
  }
  void revert(Document& document) override {
    if (added) {
      document.graph.removeLink(added->id);
    }
    if (removed) {
      linkAgain(document, *removed);
    }
  }
  std::size_t bytes() const override { return sizeof(*this); }

 private:
  std::optional<LinkRecord> added;
  std::optional<LinkRecord> removed;
};

class MoveCommand : public Command {
 public:
  MoveCommand(NodeMoves moves, std::string name) : moves(std::move(moves)), title(std::move(name)) {}

  std::string name() const override { return title; }
  void apply(Document& document) override {
    for (const auto& [id, fromTo] : moves) {
      document.places.setPlace(id, fromTo.second);
    }
  }
  void revert(Document& document) override {
    for (const auto& [id, fromTo] : moves) {
      document.places.setPlace(id, fromTo.first);
    }
  }
  // Each move is counted as 32 bytes.
  std::size_t bytes() const override { return sizeof(*this) + moves.size() * 32; }

 private:
  NodeMoves moves;
  std::string title;
};

class ParameterCommand : public Command {
 public:
  ParameterCommand(int nodeId, json before, json after)
      : nodeId(nodeId), before(std::move(before)), after(std::move(after)) {}

  // The first entry that differs between the two states, e.g. "seed".
  std::string name() const override { return changedEntry(before, after); }
  void apply(Document& document) override { set(document, before, after); }
  void revert(Document& document) override { set(document, after, before); }
  std::size_t bytes() const override { return sizeof(*this) + jsonBytes(before) + jsonBytes(after); }

 private:
  // from only serves to find which entry changed.
  void set(Document& document, const json& from, const json& to) {
    Node* node = document.graph.findNode(nodeId);
    if (!node) {
      return;
    }
    // A missing part gives an empty object, which restoreState skips.
    restoreState(*node, to.value("parameters", json::object()), to.value("output", json::object()));
    // Tells the node its parameters changed, as a panel edit does.
    node->parametersEdited();
    // A new seed means a new start, as it does when typed into the panel.
    if (auto* simulation = dynamic_cast<SimulationNode*>(node); simulation && changedEntry(from, to) == "seed") {
      simulation->reset();
    }
  }

  int nodeId;
  json before;
  json after;
};

class PaintStrokeCommand : public Command {
 public:
  PaintStrokeCommand(int nodeId, WeightsChange change) : nodeId(nodeId), change(std::move(change)) {}

  std::string name() const override { return "Paint stroke"; }
  void apply(Document& document) override { set(document, change.after); }
  void revert(Document& document) override { set(document, change.before); }
  std::size_t bytes() const override { return sizeof(*this) + change.bytes(); }

 private:
  void set(Document& document, const std::vector<float>& values) {
    // Nothing happens when the node is gone or is not a PaintNode.
    if (auto* paint = dynamic_cast<PaintNode*>(document.graph.findNode(nodeId))) {
      paint->setWeights(change.vertices, values);
    }
  }

  int nodeId;
  WeightsChange change;
};

class MeshChoiceCommand : public Command {
 public:
  MeshChoiceCommand(MeshChoice before, MeshChoice after) : before(std::move(before)), after(std::move(after)) {}

  std::string name() const override { return "Choose mesh"; }
  void apply(Document& document) override { show(document, after); }
  void revert(Document& document) override { show(document, before); }
  std::size_t bytes() const override { return sizeof(*this); }

 private:
  // An empty custom path means a preset. Its index selects both the label and currentFile from
  // presetFiles, so it must be in range. Either way a load is requested.
  static void show(Document& document, const MeshChoice& choice) {
    auto* mesh = dynamic_cast<MeshNode*>(document.graph.rootNode());
    if (!mesh) {
      return;
    }
    mesh->useCustom = !choice.customPath.empty();
    if (mesh->useCustom) {
      mesh->customPath = choice.customPath;
    } else {
      mesh->selectedPreset = choice.preset;
      mesh->currentFile = MeshNode::presetFiles[static_cast<std::size_t>(choice.preset)];
    }
    mesh->requestLoad();
  }

  MeshChoice before;
  MeshChoice after;
};

// A JSON pointer writes '~' as "~0" and '/' as "~1".
std::string unescapedPointerToken(const std::string& token) {
  // "a~1b" becomes "a/b" and "~0" becomes "~"; any other character after '~' also yields '~', and
  // a '~' at the end is kept.
  std::string plain;
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (token[i] == '~' && i + 1 < token.size()) {
      plain += token[i + 1] == '1' ? '/' : '~';
      ++i;
    } else {
      plain += token[i];
    }
  }
  return plain;
}

// One existing node is named by its kind, as the verb followed by kindTitle; otherwise the name
// gives a count, e.g. "Move 3 nodes".
std::string countedName(const char* verb, const std::vector<int>& nodeIds, const Document& document) {
  if (nodeIds.size() == 1) {
    if (const Node* node = document.graph.findNode(nodeIds.front())) {
      return std::string(verb) + " " + kindTitle(*node);
    }
  }
  return std::string(verb) + " " + std::to_string(nodeIds.size()) + " nodes";
}

}  // namespace

// Nodes are kept by id and pins by name, so the link can be found again after its nodes are
// rebuilt.
LinkRecord recordLink(const Link& link) {
  return LinkRecord{link.id, link.startPin->node->id, link.startPin->name, link.endPin->node->id, link.endPin->name};
}

// The nodes must already be in the graph: apply rebuilds nothing until a first revert has taken
// them away and recorded them.
std::unique_ptr<Command> addedNodes(std::vector<int> nodeIds, std::string name) {
  return std::make_unique<NodesCommand>(true, std::move(nodeIds), std::vector<int>{}, std::move(name));
}

std::unique_ptr<Command> deletedNodes(const Document& document, std::vector<int> nodeIds, std::vector<int> linkIds) {
  // Missing or undeletable nodes and missing links are dropped; with nothing left there is no
  // command, only nullptr.
  std::erase_if(nodeIds, [&](int id) { return !document.graph.findNode(id) || !document.graph.isDeletable(id); });
  std::erase_if(linkIds, [&](int id) { return !document.graph.findLink(id); });
  if (nodeIds.empty() && linkIds.empty()) {
    return nullptr;
  }
  // Nodes name the command when any remain; otherwise the name is "Unlink" for one link or "Unlink
  // 3 links" for three.
  std::string name = !nodeIds.empty()      ? countedName("Delete", nodeIds, document)
                     : linkIds.size() == 1 ? std::string("Unlink")
                                           : "Unlink " + std::to_string(linkIds.size()) + " links";
  return std::make_unique<NodesCommand>(false, std::move(nodeIds), std::move(linkIds), std::move(name));
}

std::unique_ptr<Command> linkChange(std::optional<LinkRecord> added, std::optional<LinkRecord> removed) {
  return std::make_unique<LinkCommand>(std::move(added), std::move(removed));
}

std::unique_ptr<Command> movedNodes(const Document& document, NodeMoves moves) {
  std::vector<int> ids;
  for (const auto& [id, fromTo] : moves) {
    ids.push_back(id);
  }
  std::string name = countedName("Move", ids, document);
  return std::make_unique<MoveCommand>(std::move(moves), std::move(name));
}

// Only non-empty parts are kept: a node with parameters but no output settings gives just
// {"parameters": ...}.
json parameterState(Node& node) {
  json state = json::object();
  if (json parameters = saveParameters(node); !parameters.empty()) {
    state["parameters"] = std::move(parameters);
  }
  if (json output = saveOutputSettings(node); !output.empty()) {
    state["output"] = std::move(output);
  }
  return state;
}

std::string changedEntry(const json& before, const json& after) {
  // {"parameters": {group: {entry: value}}, "output": {setting: value}}: the first leaf that differs.
  const json difference = json::diff(before, after);
  if (difference.empty()) {
    return {};
  }
  // json::diff returns a JSON Patch array; only the path of its first operation is used.
  const std::string path = difference.front().value("path", "");
  const std::size_t slash = path.rfind('/');
  // The last token is taken: "/parameters/group/rate" gives "rate", and a path with no slash is
  // taken whole.
  std::string entry = slash == std::string::npos ? path : path.substr(slash + 1);
  // A colour's channel is no entry of its own: name the colour.
  if (!entry.empty() && slash != std::string::npos && slash > 0 &&
      std::all_of(entry.begin(), entry.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // A numeric token is an index, so the token before it is used: "/parameters/group/tint/1"
    // gives "tint".
    const std::size_t previous = path.rfind('/', slash - 1);
    entry = path.substr(previous + 1, slash - previous - 1);
  }
  // Undoes pointer escaping, so an entry named "a/b" reads as itself.
  return unescapedPointerToken(entry);
}

std::unique_ptr<Command> parameterEdit(int nodeId, json before, json after) {
  return std::make_unique<ParameterCommand>(nodeId, std::move(before), std::move(after));
}

std::unique_ptr<Command> paintStroke(int nodeId, WeightsChange change) {
  return std::make_unique<PaintStrokeCommand>(nodeId, std::move(change));
}

std::unique_ptr<Command> meshChoice(MeshChoice before, MeshChoice after) {
  return std::make_unique<MeshChoiceCommand>(std::move(before), std::move(after));
}
