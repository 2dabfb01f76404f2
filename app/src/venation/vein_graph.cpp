/*
 * Stores a forest as parallel arrays indexed by node: parent, first child, last child and next
 * sibling. Keeping the last child lets addChild append to a sibling chain in constant time. Each
 * child link is also recorded in the edge list.
 */
#include "venation/vein_graph.h"

std::size_t VeinGraph::addRoot(const VeinNode& node) {
  return append(none, node);
}

// parent must be an index already returned by this graph. The child goes to the end of its
// parent's sibling chain.
std::size_t VeinGraph::addChild(std::size_t parent, const VeinNode& node) {
  const std::size_t child = append(parent, node);
  if (lastChildren[parent] == none) {
    firstChildren[parent] = child;
  } else {
    nextSiblings[lastChildren[parent]] = child;
  }
  lastChildren[parent] = child;
  edgeList.push_back({parent, child});
  return child;
}

void VeinGraph::clear() {
  nodeList.clear();
  edgeList.clear();
  parents.clear();
  firstChildren.clear();
  lastChildren.clear();
  nextSiblings.clear();
}

std::size_t VeinGraph::append(std::size_t parent, const VeinNode& node) {
  nodeList.push_back(node);
  parents.push_back(parent);
  firstChildren.push_back(none);
  lastChildren.push_back(none);
  nextSiblings.push_back(none);
  return nodeList.size() - 1;
}
