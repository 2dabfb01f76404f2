#include <cassert>
#include <iterator>

#include <boost/container_hash/hash.hpp>
#include <boost/graph/topological_sort.hpp>

#include "node/node_graph.h"

namespace {

// One number for all output versions of a node: it moves when any of them does.
std::uint64_t outputsVersion(const Node& node) {
  std::size_t seed = 0;
  for (const Pin& pin : node.outputs) {
    boost::hash_combine(seed, pin.version);
  }
  return seed;
}

}  // namespace

void NodeGraph::evaluate() {
  // The sort appends vertices as the depth-first search finishes them (starting from vertices
  // in index order, following out-edges in stored order); walking that list backwards visits
  // every node after all nodes it has links from.
  order.clear();
  colors.assign(boost::num_vertices(nodes), boost::white_color);
  boost::topological_sort(
      nodes, std::back_inserter(order),
      boost::color_map(boost::make_iterator_property_map(colors.begin(), boost::get(boost::vertex_index, nodes))));
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    updateNode(*it);
  }
}

std::vector<Node*> NodeGraph::upstreamFirst() const {
  std::vector<NodeVertex> finished;
  std::vector<boost::default_color_type> marks(boost::num_vertices(nodes), boost::white_color);
  boost::topological_sort(
      nodes, std::back_inserter(finished),
      boost::color_map(boost::make_iterator_property_map(marks.begin(), boost::get(boost::vertex_index, nodes))));
  std::vector<Node*> sorted;
  for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
    sorted.push_back(nodes[*it].get());
  }
  return sorted;
}

void NodeGraph::updateNode(NodeVertex nodeVertex) {
  inputLinks.clear();
  for (LinkEdge edge : boost::make_iterator_range(boost::in_edges(nodeVertex, nodes))) {
    inputLinks.push_back(&nodes[edge]);
  }
  assert(nodes[nodeVertex].get() && "nodes[nodeVertex].get()");
  Node& node = *nodes[nodeVertex];
  const std::uint64_t before = outputsVersion(node);
  node.update(inputLinks);
  if (outputsVersion(node) != before) {
    ++changes;
  }
}

std::optional<std::chrono::steady_clock::time_point> NodeGraph::nextChange(
    std::chrono::steady_clock::time_point now) const {
  std::optional<std::chrono::steady_clock::time_point> earliest;
  for (NodeVertex v = 0; v < boost::num_vertices(nodes); ++v) {
    const auto due = nodes[v]->nextChange(now);
    if (due && (!earliest || *due < *earliest)) {
      earliest = due;
    }
  }
  return earliest;
}
