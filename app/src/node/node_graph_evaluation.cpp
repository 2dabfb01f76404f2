#include <cassert>
#include <iterator>

#include <boost/graph/topological_sort.hpp>

#include "node/node_graph.h"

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

void NodeGraph::updateNode(NodeVertex nodeVertex) {
  inputLinks.clear();
  for (LinkEdge edge : boost::make_iterator_range(boost::in_edges(nodeVertex, nodes))) {
    inputLinks.push_back(&nodes[edge]);
  }
  assert(nodes[nodeVertex].get() && "nodes[nodeVertex].get()");
  nodes[nodeVertex]->update(inputLinks);
}
