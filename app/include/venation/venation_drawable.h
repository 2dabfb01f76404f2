// VenationDrawable: the growing vein network as lines, coloured from black (thinnest) to red
// (thickest). Each refresh takes a bounded batch of new segments from the venation's queue and
// appends only them to the GPU buffers, which double their capacity when full; then it recolours
// every drawn vertex from the current thicknesses, since whole veins thicken as they grow.
//
// A line vertex is a distinct position: a node and every segment ending at it share one.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "buffer/buffer.h"
#include "mesh/elements/position_key.h"
#include "node/drawable.h"
#include "venation/venation.h"
#include "venation/venation_snapshot.h"
#include "webgpu/webgpu_api.h"

class VenationDrawable : public IDrawable {
 public:
  // At most this many segments are taken per refresh, bounding one frame's upload.
  static constexpr std::size_t maxSegmentsPerUpdate = 1000;

  // Starts with room for as many line vertices as the mesh has vertices (and the indices of a
  // tree over them); nothing is written yet.
  VenationDrawable(norvale::webgpu::WGPUContext* context, std::shared_ptr<Venation> venation, const HalfEdgeMesh& mesh);
  ~VenationDrawable() override;
  VenationDrawable(const VenationDrawable&) = delete;
  VenationDrawable& operator=(const VenationDrawable&) = delete;

  std::uint32_t getIndexCount() const override { return static_cast<std::uint32_t>(indexCount); }
  WGPUPrimitiveTopology getTopology() const override { return WGPUPrimitiveTopology_LineList; }
  Buffer getPositionBuffer() const override { return positionBuffer; }
  Buffer getNormalBuffer() const override { return normalBuffer; }
  Buffer getIndexBuffer() const override { return indexBuffer; }
  std::optional<Buffer>& getUvBuffer() override { return uvBuffer; }
  std::optional<Buffer>& getColorBuffer() override { return colorBuffer; }

  // Appends the next batch of queued segments and recolours; does nothing when the queue is empty.
  void refresh(norvale::webgpu::WGPUContext* context) override;
  // Writing starts over at vertex 0 and index 0; buffers and capacities stay.
  void reset();

  std::size_t vertexCount() const { return vertices; }
  std::size_t indexCountWritten() const { return indexCount; }
  std::size_t vertexCapacity() const { return vertexRoom; }
  std::size_t indexCapacity() const { return indexRoom; }
  // One colour per line vertex, as last uploaded.
  const std::vector<glm::vec3>& colors() const { return colours; }

 private:
  // Takes up to `limit` segments; fills batchPositions and batchIndices.
  void takeBatch(std::size_t limit);
  void growBuffers(const norvale::webgpu::WGPUContext& context);
  void recolour();

  std::shared_ptr<Venation> venation;
  std::size_t vertices = 0;
  std::size_t indexCount = 0;
  std::size_t vertexRoom;
  std::size_t indexRoom;
  std::unordered_map<PositionKey, std::size_t, PositionKeyHash> positionIndex;
  std::vector<glm::vec3> colours;
  VenationSnapshot network;  // the copy colours are computed from, kept for its capacity
  std::vector<glm::vec3> batchPositions;
  std::vector<std::uint32_t> batchIndices;
  std::vector<glm::vec3> batchNormals;

  Buffer positionBuffer;
  Buffer normalBuffer;
  Buffer indexBuffer;
  std::optional<Buffer> uvBuffer;
  std::optional<Buffer> colorBuffer;
};
