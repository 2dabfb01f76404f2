// NodeGraph: the directed acyclic graph of nodes and links with its per-frame evaluation, and the
// graph operations of the node editor (adding nodes linked to the root mesh node, linking,
// deleting, selecting) — everything of the editor that does not need a GUI.
//
// A test or the editor drives it like this:
//
//   NodeGraph graph;
//   graph.addNode<MeshNode>();                 // the first node added is the root, never removed
//   auto* ramp = graph.addNode<ValueRampNode>();  // queues a link root."mesh" -> ramp."mesh"
//   graph.flushPendingLinks();                 // inserts it (and selects ramp)
//   graph.createLink(source->findOutput("vertex values"), ramp->findInput("vertex values"));
//   graph.evaluate();                          // once per frame
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <boost/graph/adjacency_list.hpp>

#include "node/link.h"
#include "node/node.h"

// Vertices own nodes; vertex descriptors are indices in creation order, shifted down when a
// vertex is removed, so nodes are always found again by id. Out- and in-edges and the edge list
// keep insertion order; parallel edges (one output into two inputs of one node) are allowed.
using NodeGraphStorage = boost::adjacency_list<boost::vecS, boost::vecS, boost::bidirectionalS, std::unique_ptr<Node>,
                                               Link, boost::no_property, boost::listS>;
using NodeVertex = boost::graph_traits<NodeGraphStorage>::vertex_descriptor;
using LinkEdge = boost::graph_traits<NodeGraphStorage>::edge_descriptor;

// A link to insert once the editor has drawn the nodes of this frame.
struct PendingLink {
  Node* parent;
  Node* child;
  Link link;
};

class NodeGraph {
 public:
  NodeGraph();
  NodeGraph(const NodeGraph&) = delete;
  NodeGraph& operator=(const NodeGraph&) = delete;
  // Calls shutdown on every node in vertex order, then destroys the nodes.
  ~NodeGraph();

  // Constructs T(nextId, extra...) in a new vertex. The first node added becomes the
  // root node (the mesh node); every later node whose "mesh" input matches the root's "mesh"
  // output gets a pending link from it, inserted by flushPendingLinks.
  template <class T, class... Extra>
  T* addNode(Extra&&... extra);
  // Inserts the pending links in order (each addLink selects its child).
  void flushPendingLinks();
  // Forgets the pending links: a graph built from a file gets exactly the links the file names.
  void discardPendingLinks() { pending.clear(); }
  // Forgets the pending links into `child`: a node made again by undo gets back exactly its old links.
  void discardPendingLinksTo(const Node* child);
  // The next node added takes its ids (its own, then its pins') from `firstId` instead of new ones: a
  // node made again by undo or redo gets back the ids it had. The ids must be free; ids handed out
  // later stay new.
  void reuseIdsFrom(int firstId) { reusedFirstId = firstId; }

  std::optional<NodeVertex> findVertex(const Node* node) const;
  Node* findNode(int id) const;
  Link* findLink(int id);
  // Nodes in vertex order; within a node, inputs before outputs.
  Pin* findPin(int id) const;

  // May a link run from `a` (where the drag started) to `b` (where it was released)? Refuses
  // null or identical pins, equal kinds, different types, pins of one node, anything but
  // output-to-input, the very same link again, and a link that would close a cycle.
  bool canLink(const Pin* a, const Pin* b) const;
  // Inserts `link` from parent to child, replacing the link already entering the same input,
  // and selects the child. The caller has checked canLink.
  void addLink(Node* parent, Node* child, const Link& link);
  // canLink, then addLink with a fresh link id. Returns the new id, or nothing when refused.
  std::optional<int> createLink(Pin* startPin, Pin* endPin);
  // Removes the link with that id, if any. The input keeps its data until the next evaluate,
  // which sees it disconnected.
  void removeLink(int linkId);
  // Removes the node with its links, if found and deletable; selects the root first when the
  // node was selected. The node's shutdown runs before it is destroyed (a simulation stops there).
  void removeNode(int nodeId);
  // The root mesh node can never be deleted.
  bool isDeletable(int nodeId) const;

  // Updates every node once in topological order, so a change reaches the end of a chain (and
  // a removal clears it) in the same pass.
  void evaluate();
  void updateNode(NodeVertex nodeVertex);
  // Every node after all the nodes it has links from (the order evaluate updates them in).
  std::vector<Node*> upstreamFirst() const;

  void selectNode(Node* node);
  // Does nothing when no node has that id.
  void selectNode(int id);
  // Applies the editor's selection (at most two ids): none selects the root, one selects it,
  // two select the second. Returns true when the editor must clear its own selection.
  bool applyEditorSelection(std::span<const int> selectedIds);
  // Called with the node id whenever selectNode runs, so the editor's selection can follow.
  void setSelectionListener(std::function<void(int nodeId)> listener) { selectionListener = std::move(listener); }

  // The earliest nextChange of any node, or nothing when only input changes the graph.
  std::optional<std::chrono::steady_clock::time_point> nextChange(std::chrono::steady_clock::time_point now) const;
  // Moves whenever an update changed some node's outputs or the selection changed: what the next
  // frame shows then differs from this one even without input.
  std::uint64_t revision() const { return changes; }

  const NodeGraphStorage& graph() const { return nodes; }
  Node* rootNode() const { return root; }
  Node* selectedNode() const { return selected; }
  const std::deque<PendingLink>& pendingLinks() const { return pending; }

 private:
  // Is `to` reachable from `from` along links? Linear in the graph size.
  bool reaches(NodeVertex from, NodeVertex to) const;

  NodeGraphStorage nodes;
  Node* root = nullptr;
  Node* selected = nullptr;
  std::deque<PendingLink> pending;
  int nextId = 1;        // shared by nodes and pins
  int nextLinkId = 100;  // only grows: link ids are never reused
  std::optional<int> reusedFirstId;
  std::uint64_t changes = 0;
  std::function<void(int)> selectionListener;
  // Reused every frame by evaluate, so a frame allocates nothing once the graph has settled.
  std::vector<NodeVertex> order;
  std::vector<boost::default_color_type> colors;
  std::vector<Link*> inputLinks;
};

template <class T, class... Extra>
T* NodeGraph::addNode(Extra&&... extra) {
  // Built before its vertex exists, so a throwing constructor leaves the graph untouched.
  const std::optional<int> reused = std::exchange(reusedFirstId, std::nullopt);
  int reusedIds = reused.value_or(0);
  auto owned = std::make_unique<T>(reused ? reusedIds : nextId, std::forward<Extra>(extra)...);
  T* node = owned.get();
  nodes[boost::add_vertex(nodes)] = std::move(owned);
  if (!root) {
    root = node;
    return node;
  }
  Pin* meshOutput = root->findOutput("mesh");
  Pin* meshInput = node->findInput("mesh");
  if (meshOutput && meshInput) {
    pending.push_back({root, node, Link{nextLinkId++, meshOutput, meshInput}});
  }
  return node;
}
