/*
 * Holds nodes in a Boost graph whose vertices own the nodes and whose edges each hold a Link from
 * an output pin to an input pin. Lookups by id scan every vertex or edge. createLink accepts a
 * link only from an output to an input of the same type on another node, and only if it closes no
 * cycle; addLink then replaces any link already into that input and selects the child. Links
 * queued in pending are inserted by flushPendingLinks, and removeNode drops the node's queued
 * links, shuts the node down and deletes its vertex.
 */
#include "node/node_graph.h"

#include <algorithm>
#include <cassert>

NodeGraph::NodeGraph() = default;

NodeGraph::~NodeGraph() {
  for (NodeVertex vertex : boost::make_iterator_range(boost::vertices(nodes))) {
    // Each node is shut down while the graph and all its nodes still exist.
    nodes[vertex]->shutdown();
  }
}

void NodeGraph::flushPendingLinks() {
  while (!pending.empty()) {
    // The entry is copied because pop_front destroys the front element.
    PendingLink entry = pending.front();
    pending.pop_front();
    addLink(entry.parent, entry.child, entry.link);
  }
}

std::optional<NodeVertex> NodeGraph::findVertex(const Node* node) const {
  for (NodeVertex vertex : boost::make_iterator_range(boost::vertices(nodes))) {
    // Matches by node id, not by address; a null node matches nothing and gives nullopt.
    if (node && nodes[vertex]->id == node->id) {
      return vertex;
    }
  }
  return std::nullopt;
}

Node* NodeGraph::findNode(int id) const {
  for (NodeVertex vertex : boost::make_iterator_range(boost::vertices(nodes))) {
    if (nodes[vertex]->id == id) {
      return nodes[vertex].get();
    }
  }
  return nullptr;
}

Link* NodeGraph::findLink(int id) {
  for (LinkEdge edge : boost::make_iterator_range(boost::edges(nodes))) {
    if (nodes[edge].id == id) {
      return &nodes[edge];
    }
  }
  return nullptr;
}

Pin* NodeGraph::findPin(int id) const {
  for (NodeVertex vertex : boost::make_iterator_range(boost::vertices(nodes))) {
    Node& node = *nodes[vertex];
    for (auto* pins : {&node.inputs, &node.outputs}) {
      for (Pin& pin : *pins) {
        if (pin.id == id) {
          return &pin;
        }
      }
    }
  }
  return nullptr;
}

bool NodeGraph::canLink(const Pin* a, const Pin* b) const {
  // Rejects null pins, a pin paired with itself, two inputs or two outputs, mismatched types, and
  // two pins on one node.
  if (!a || !b || a == b || a->kind == b->kind || a->type != b->type || a->node == b->node) {
    return false;
  }
  if (a->kind != PinKind::Output || b->kind != PinKind::Input) {
    return false;  // links are only created by dragging from an output to an input
  }
  assert((a->node && b->node) && "a->node && b->node");
  const auto aVertex = findVertex(a->node);
  const auto bVertex = findVertex(b->node);
  assert((aVertex.has_value() && bVertex.has_value()) && "aVertex.has_value() && bVertex.has_value()");
  const auto [existing, hasEdge] = boost::edge(*aVertex, *bVertex, nodes);
  if (hasEdge && nodes[existing].startPin == a && nodes[existing].endPin == b) {
    return false;  // the same link again
  }
  // Evaluation needs a topological order: a link back into an upstream node is refused.
  return !reaches(*bVertex, *aVertex);
}

bool NodeGraph::reaches(NodeVertex from, NodeVertex to) const {
  // Iterative depth-first search along out-edges; visited is indexed by vertex descriptor, so
  // descriptors must be integers below num_vertices.
  std::vector<bool> visited(boost::num_vertices(nodes), false);
  std::vector<NodeVertex> stack{from};
  while (!stack.empty()) {
    const NodeVertex vertex = stack.back();
    stack.pop_back();
    // Checked before visited, so from == to answers true at once.
    if (vertex == to) {
      return true;
    }
    if (visited[vertex]) {
      continue;
    }
    visited[vertex] = true;
    for (NodeVertex next : boost::make_iterator_range(boost::adjacent_vertices(vertex, nodes))) {
      stack.push_back(next);
    }
  }
  return false;
}

void NodeGraph::addLink(Node* parent, Node* child, const Link& link) {
  const auto parentVertex = findVertex(parent);
  const auto childVertex = findVertex(child);
  assert((parentVertex.has_value() && childVertex.has_value()) &&
         "parentVertex.has_value() && childVertex.has_value()");
  // One link per input: a new link into an occupied input replaces the old one.
  for (LinkEdge edge : boost::make_iterator_range(boost::in_edges(*childVertex, nodes))) {
    // Only the first link found into this input is removed, since addLink keeps at most one per
    // input.
    if (nodes[edge].endPin == link.endPin) {
      boost::remove_edge(edge, nodes);
      break;
    }
  }
  assert(!reaches(*childVertex, *parentVertex) && "links never close a cycle");
  boost::add_edge(*parentVertex, *childVertex, link, nodes);
  // Selecting the child counts as a change only when it was not already selected.
  selectNode(child);
}

std::optional<int> NodeGraph::createLink(Pin* startPin, Pin* endPin) {
  if (!canLink(startPin, endPin)) {
    return std::nullopt;
  }
  assert((startPin->node && endPin->node) && "startPin->node && endPin->node");
  // nextLinkId advances only for links that pass canLink.
  const Link link{nextLinkId++, startPin, endPin};
  addLink(startPin->node, endPin->node, link);
  return link.id;
}

void NodeGraph::removeLink(int linkId) {
  for (LinkEdge edge : boost::make_iterator_range(boost::edges(nodes))) {
    if (nodes[edge].id == linkId) {
      boost::remove_edge(edge, nodes);
      return;
    }
  }
}

bool NodeGraph::isDeletable(int nodeId) const {
  // With no root every node is deletable; otherwise every node but the root is.
  return !root || root->id != nodeId;
}

void NodeGraph::removeNode(int nodeId) {
  Node* node = findNode(nodeId);
  if (!node || !isDeletable(nodeId)) {
    return;
  }
  const auto nodeVertex = findVertex(node);
  if (!nodeVertex) {
    return;
  }
  if (node == selected) {
    // Selection falls back to the root before the node is destroyed, so selected never points at a
    // removed node.
    selectNode(root);
  }
  // Links still waiting for insertion must not outlive the node they point into.
  std::erase_if(pending, [&](const PendingLink& entry) { return entry.parent == node || entry.child == node; });
  // A simulation's worker stops here, before anything it uses is destroyed.
  node->shutdown();
  // All incident links go first, because remove_vertex expects a vertex without edges.
  boost::clear_vertex(*nodeVertex, nodes);
  boost::remove_vertex(*nodeVertex, nodes);
}

void NodeGraph::discardPendingLinksTo(const Node* child) {
  // Unlike removeNode, only entries whose child is this node are dropped, not those whose parent
  // is.
  std::erase_if(pending, [child](const PendingLink& link) { return link.child == child; });
}
