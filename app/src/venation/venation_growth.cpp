// One growth of the vein network: every active source pulls its nearest node, and every pulled
// node sprouts one node towards the mean direction of its sources.
#include <algorithm>

#include <glm/geometric.hpp>

#include "venation/surface_projection.h"
#include "venation/venation.h"

namespace {

// Below this length per pulling source, the unit directions cancel: no direction to grow in.
constexpr float cancelledPull = 1e-6f;

bool hasChildAt(const VeinGraph& graph, std::size_t node, const glm::vec3& position) {
  for (std::size_t c = graph.firstChild(node); c != VeinGraph::none; c = graph.nextSibling(c)) {
    if (graph.node(c).position == position) {
      return true;
    }
  }
  return false;
}

}  // namespace

void Venation::updateClosestNode(Source& source) const {
  for (std::size_t n : newest) {
    const float d = glm::distance(veins.node(n).position, source.position);
    if (d < source.closestDistance) {
      source.closestDistance = d;
      source.closestNode = n;
    }
  }
}

void Venation::growVeins() {
  if (veins.empty()) {
    newest.clear();
    return;
  }
  pullSums.resize(veins.size(), glm::vec3(0.0f));
  pullCounts.resize(veins.size(), 0);
  pulledNodes.clear();
  for (std::size_t t : includedList) {
    for (Source& source : sourcesByTriangle[t]) {
      updateClosestNode(source);
      const std::size_t node = source.closestNode;
      const glm::vec3 toSource = source.position - veins.node(node).position;
      // A source on the node itself pulls in no direction.
      if (glm::dot(toSource, toSource) > 0.0f) {
        pullSums[node] += glm::normalize(toSource);
      }
      if (pullCounts[node]++ == 0) {
        pulledNodes.push_back(node);
      }
    }
  }
  newest.clear();
  std::sort(pulledNodes.begin(), pulledNodes.end());
  const float segmentLength = params.segmentLength() * unit;
  for (std::size_t node : pulledNodes) {
    const glm::vec3 sum = pullSums[node];
    const float pulls = static_cast<float>(pullCounts[node]);
    pullSums[node] = glm::vec3(0.0f);
    pullCounts[node] = 0;
    if (!(glm::length(sum) > cancelledPull * pulls)) {
      continue;
    }
    const glm::vec3 newVeinDirection = glm::normalize(sum);
    const VeinNode parent = veins.node(node);
    const glm::vec3 draftPosition = parent.position + segmentLength * newVeinDirection;
    const SurfacePoint point =
        projectOntoSurface(surface, parent.position, *parent.triangle, draftPosition, walkVisited);
    // A vein of zero length (a node pinned against the border) or one that exists already
    // would add nothing.
    if (point.position == parent.position || hasChildAt(veins, node, point.position)) {
      continue;
    }
    const std::size_t newVertex = veins.addChild(node, {point.position, point.triangle, 0.0f});
    newest.push_back(newVertex);
    pendingSegments.push_back({parent.position, point.position});
  }
}
