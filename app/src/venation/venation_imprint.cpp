/*
 * Rates every mesh vertex by its nearness to a vein network. For each vein edge it walks the
 * triangles between the two end nodes and measures each corner's distance to the segment. Each
 * vertex keeps a running minimum, scaled by a thickness weight. computeValues maps those distances
 * into values from 0 to 1, and it can run again on its own, because the distances are kept.
 */
#include "venation/venation_imprint.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_set>

#include <glm/geometric.hpp>

#include "mesh/util/geometry.h"
#include "venation/thickness_scale.h"

namespace {

// Lets the Venation constructor delegate with a snapshot that lives until the other constructor
// returns.
VenationSnapshot copyOf(const Venation& venation) {
  VenationSnapshot network;
  venation.copySnapshot(network);
  return network;
}

}  // namespace

VenationImprint::VenationImprint(const HalfEdgeMesh& mesh, const Venation& venation,
                                 const VenationImprintParams& params)
    : VenationImprint(mesh, copyOf(venation), params) {}

VenationImprint::VenationImprint(const HalfEdgeMesh& mesh, const VenationSnapshot& network,
                                 const VenationImprintParams& params)
    : mesh(mesh),
      params(params),
      vertexDistances(mesh.vertices().size(), untouched),
      vertexValues(mesh.vertices().size(), 0.0f) {
  computeDistances(network);
  computeValues();
}

void VenationImprint::computeDistances(const VenationSnapshot& network) {
  for (const VeinEdge& edge : network.edges) {
    imprintSegment(network.nodes[edge.parent], network.nodes[edge.child], network.minThickness, network.maxThickness);
  }
}

void VenationImprint::imprintSegment(const VeinNode& veinStart, const VeinNode& veinEnd, float minThickness,
                                     float maxThickness) {
  const float length = glm::distance(veinStart.position, veinEnd.position);
  // Two nodes at one place make a point, not a line: distances are measured from it.
  const glm::vec3 line = length > 0.0f ? glm::normalize(veinEnd.position - veinStart.position) : glm::vec3(0.0f);
  const ThicknessScale scale(minThickness, maxThickness);
  for (const Triangle* triangle : trianglesAlong(veinStart, veinEnd)) {
    assert(triangle && triangle->complete() && "triangle && triangle->complete()");
    const std::array<glm::vec3, 3> triVertices = mesh.trianglePositions(*triangle);
    for (int i = 0; i < 3; ++i) {
      const glm::vec3& p = triVertices[i];
      const float tp = glm::dot(line, p - veinStart.position);
      // Beyond either end, or for a point segment, the distance is to the nearer node; otherwise
      // it is perpendicular. Example: start (0,0,0), end (2,0,0), p (1,1,0) gives tp 1 and
      // distance 1, while p (3,1,0) gives tp 3 and distance sqrt 2.
      const float dist = (tp > length || tp < 0.0f || length == 0.0f)
                             ? std::min(glm::distance(p, veinStart.position), glm::distance(p, veinEnd.position))
                             : glm::distance(veinStart.position + tp * line, p);
      // Thickness is interpolated at the clamped projection: tp 0.5 on a length of 2 gives tNorm
      // 0.25, so 0.75 of the start thickness plus 0.25 of the end's.
      const float tNorm = length > 0.0f ? std::clamp(tp / length, 0.0f, 1.0f) : 0.0f;
      const float thickness = (1.0f - tNorm) * veinStart.thickness + tNorm * veinEnd.thickness;
      // The weight multiplies the running minimum at every visit, so a vertex that thick veins
      // pass often ends up closer.
      float& distance = vertexDistances[mesh.vertexIndex(*triangle->vertex(i))];
      distance = std::min(distance, dist) * scale.weight(thickness);
    }
  }
}

// Steps from the start triangle towards the end position. If a step finds no triangle or repeats
// one, the end triangle is appended and the walk stops, so the list begins with the start triangle
// and ends with the end triangle.
std::vector<const Triangle*> VenationImprint::trianglesAlong(const VeinNode& start, const VeinNode& end) const {
  assert(start.triangle && end.triangle && "start.triangle && end.triangle");
  std::vector<const Triangle*> triangles{start.triangle};
  std::unordered_set<const Triangle*> visited;
  const Triangle* current = start.triangle;
  while (current != end.triangle) {
    const Triangle* next = stepTowards(mesh, *current, end.position);
    if (!next || visited.contains(next)) {
      triangles.push_back(end.triangle);
      break;
    }
    current = next;
    triangles.push_back(current);
    visited.insert(current);
  }
  return triangles;
}

void VenationImprint::computeValues() {
  float max = 0.0f;
  for (float d : vertexDistances) {
    if (d != untouched) {
      max = std::max(max, d);
    }
  }
  // The cut-off is the largest touched distance times the empty multiple. Distances at or beyond
  // it give 1. Example: largest 2 and multiple 0.5 give a cut-off of 1, and a distance of 0.25
  // with power 0.5 gives sqrt(0.25) = 0.5.
  max *= params.emptyMultiple();
  // Written as a negation so that NaN also takes this branch.
  if (!(max > 0.0f)) {
    // No scale to measure by (no segment, or a multiple of 0 or less): all counts as far away.
    std::fill(vertexValues.begin(), vertexValues.end(), 1.0f);
    return;
  }
  const float power = params.power();
  for (std::size_t i = 0; i < vertexDistances.size(); ++i) {
    // A power below 1 raises small ratios, widening the area that reads as near a vein.
    vertexValues[i] = std::pow(std::min(vertexDistances[i], max) / max, power);
  }
}
