/*
 * Turns a venation's queued segments into indexed line geometry. refresh takes at most
 * maxSegmentsPerUpdate segments per call, and endpoints at equal positions share one vertex
 * through positionIndex. It then recolours every vertex from a new snapshot of node thicknesses.
 * reset empties the geometry and bumps generation, so holders can tell the new geometry from the
 * old.
 */
#include "venation/venation_drawable.h"

#include <algorithm>

#include "venation/thickness_scale.h"

VenationDrawable::VenationDrawable(std::shared_ptr<Venation> venation, const HalfEdgeMesh& mesh)
    : venation(std::move(venation)) {
  // At least one segment's worth, so that even a mesh of one vertex shows a line without growing.
  const std::size_t room = std::max<std::size_t>(mesh.vertices().size(), 2);
  positions.reserve(room);
  colours.reserve(room);
  // Each segment adds two indices, so n positions joined as a tree need 2(n-1) of them.
  indices.reserve(2 * room - 2);
}

void VenationDrawable::reset() {
  positions.clear();
  indices.clear();
  colours.clear();
  positionIndex.clear();
  ++generation;
  changed();
}

void VenationDrawable::refresh() {
  if (venation->segments().empty()) {
    return;
  }
  const std::size_t knownVertices = positions.size();
  const std::size_t knownIndices = indices.size();
  takeBatch(maxSegmentsPerUpdate);
  // A batch that added neither a vertex nor an index leaves colours and listeners untouched.
  if (positions.size() == knownVertices && indices.size() == knownIndices) {
    return;
  }
  recolour();
  changed();
}

void VenationDrawable::takeBatch(std::size_t limit) {
  const auto lineVertex = [&](const glm::vec3& position) {
    // try_emplace keeps the first index given to a position, so a segment that starts where
    // another ended reuses that vertex.
    const auto [entry, added] = positionIndex.try_emplace(PositionKey(position), positions.size());
    if (added) {
      positions.push_back(position);
    }
    return static_cast<std::uint32_t>(entry->second);
  };
  VeinSegment segment;
  for (std::size_t taken = 0; taken < limit && venation->segments().pop(segment); ++taken) {
    indices.push_back(lineVertex(segment.start));
    indices.push_back(lineVertex(segment.end));
  }
}

void VenationDrawable::recolour() {
  venation->copySnapshot(network);
  // A vertex whose position matches no snapshot node stays at zero red.
  colours.assign(positions.size(), glm::vec3(0.0f));
  const ThicknessScale scale(network.minThickness, network.maxThickness);
  for (const VeinNode& node : network.nodes) {
    const auto found = positionIndex.find(PositionKey(node.position));
    if (found != positionIndex.end()) {
      colours[found->second] = glm::vec3(scale.fraction(node.thickness), 0.0f, 0.0f);
    }
  }
}
