// VenationDrawable: the growing vein network as lines, coloured from black (thinnest) to red
// (thickest). Each refresh takes a bounded batch of new segments from the venation's queue and
// appends only them to the line arrays, so what draws them uploads only the new part; then it
// recolours every drawn vertex from the current thicknesses, since whole veins thicken as they grow.
//
// A line vertex is a distinct position: a node and every segment ending at it share one.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "mesh/elements/position_key.h"
#include "node/drawable.h"
#include "venation/venation.h"
#include "venation/venation_snapshot.h"

class VenationDrawable : public IDrawable {
 public:
  // At most this many segments are taken per refresh, bounding one frame's upload.
  static constexpr std::size_t maxSegmentsPerUpdate = 1000;

  // Reserves room for as many line vertices as the mesh has vertices (and the indices of a tree over
  // them); nothing is drawn yet.
  VenationDrawable(std::shared_ptr<Venation> venation, const HalfEdgeMesh& mesh);

  const Mesh* mesh() const override { return nullptr; }
  DrawTopology topology() const override { return DrawTopology::Lines; }
  std::optional<DrawnLines> lines() const override { return DrawnLines{positions, indices, generation}; }
  const std::vector<glm::vec3>* colors() const override { return &colours; }

  // Appends the next batch of queued segments and recolours; does nothing when the queue is empty.
  void refresh() override;
  // Drawing starts over with no line; the arrays keep their capacity.
  void reset();

  std::size_t vertexCount() const { return positions.size(); }
  std::size_t indexCount() const { return indices.size(); }

 private:
  // Takes up to `limit` segments, appending their new vertices and their indices.
  void takeBatch(std::size_t limit);
  void recolour();

  std::shared_ptr<Venation> venation;
  std::uint64_t generation = 0;
  std::vector<glm::vec3> positions;
  std::vector<std::uint32_t> indices;
  std::vector<glm::vec3> colours;  // one per line vertex
  std::unordered_map<PositionKey, std::size_t, PositionKeyHash> positionIndex;
  VenationSnapshot network;  // the copy colours are computed from, kept for its capacity
};
