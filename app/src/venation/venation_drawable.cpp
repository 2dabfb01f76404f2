#include "venation/venation_drawable.h"

#include <algorithm>

#include "venation/thickness_scale.h"
#include "webgpu/wgpu_context.h"

namespace {

constexpr WGPUBufferUsage vertexUsage = WGPUBufferUsage_Vertex | WGPUBufferUsage_CopyDst | WGPUBufferUsage_CopySrc;
constexpr WGPUBufferUsage indexUsage = WGPUBufferUsage_Index | WGPUBufferUsage_CopyDst | WGPUBufferUsage_CopySrc;

// At least one segment's worth, so that even a mesh of one vertex can show a line.
std::size_t initialVertexRoom(const HalfEdgeMesh& mesh) {
  return std::max<std::size_t>(mesh.vertices().size(), 2);
}

std::uint32_t height(std::size_t elements) {
  return static_cast<std::uint32_t>(elements);
}

}  // namespace

VenationDrawable::VenationDrawable(norvale::webgpu::WGPUContext* context, std::shared_ptr<Venation> venation,
                                   const HalfEdgeMesh& mesh)
    : venation(std::move(venation)),
      vertexRoom(initialVertexRoom(mesh)),
      indexRoom(2 * initialVertexRoom(mesh) - 2),
      positionBuffer(context->getDevice(), vertexUsage, 3, height(vertexRoom), 4),
      normalBuffer(context->getDevice(), vertexUsage, 3, height(vertexRoom), 4),
      indexBuffer(context->getDevice(), indexUsage, 1, height(indexRoom), 4),
      colorBuffer(std::in_place, context->getDevice(), vertexUsage, 3, height(vertexRoom), 4) {
  colours.reserve(vertexRoom);
}

VenationDrawable::~VenationDrawable() {
  positionBuffer.destroy();
  normalBuffer.destroy();
  indexBuffer.destroy();
  colorBuffer->destroy();
}

void VenationDrawable::reset() {
  vertices = 0;
  indexCount = 0;
  positionIndex.clear();
  colours.clear();
}

void VenationDrawable::refresh(norvale::webgpu::WGPUContext* context) {
  if (venation->segments().empty()) {
    return;
  }
  takeBatch(std::min(maxSegmentsPerUpdate, std::min(vertexRoom - vertices, (indexRoom - indexCount) / 2)));
  if (batchPositions.empty()) {
    // Only known positions: nothing new to show.
    return;
  }
  growBuffers(*context);
  batchNormals.assign(batchPositions.size(), glm::vec3(1.0f));
  const WGPUQueue queue = context->getQueue();
  positionBuffer.write(queue, batchPositions, vertices * sizeof(glm::vec3));
  normalBuffer.write(queue, batchNormals, vertices * sizeof(glm::vec3));
  indexBuffer.write(queue, batchIndices, indexCount * sizeof(std::uint32_t));
  recolour();
  colorBuffer->write(queue, colours);
  vertices += batchPositions.size();
  indexCount += batchIndices.size();
}

void VenationDrawable::takeBatch(std::size_t limit) {
  batchPositions.clear();
  batchIndices.clear();
  const auto lineVertex = [&](const glm::vec3& position) {
    const auto [entry, added] = positionIndex.try_emplace(PositionKey(position), vertices + batchPositions.size());
    if (added) {
      batchPositions.push_back(position);
    }
    return static_cast<std::uint32_t>(entry->second);
  };
  VeinSegment segment;
  for (std::size_t taken = 0; taken < limit && venation->segments().pop(segment); ++taken) {
    batchIndices.push_back(lineVertex(segment.start));
    batchIndices.push_back(lineVertex(segment.end));
  }
}

void VenationDrawable::growBuffers(const norvale::webgpu::WGPUContext& context) {
  const std::size_t neededVertices = vertices + batchPositions.size();
  if (neededVertices >= vertexRoom) {
    while (neededVertices >= vertexRoom) {
      vertexRoom *= 2;
    }
    positionBuffer.resize(context, height(vertexRoom));
    normalBuffer.resize(context, height(vertexRoom));
    colorBuffer->resize(context, height(vertexRoom));
  }
  const std::size_t neededIndices = indexCount + batchIndices.size();
  if (neededIndices >= indexRoom) {
    while (neededIndices >= indexRoom) {
      indexRoom *= 2;
    }
    indexBuffer.resize(context, height(indexRoom));
  }
}

void VenationDrawable::recolour() {
  venation->copySnapshot(network);
  colours.resize(std::min(vertexRoom, network.nodes.size()), glm::vec3(0.0f));
  const ThicknessScale scale(network.minThickness, network.maxThickness);
  for (const VeinNode& node : network.nodes) {
    const auto found = positionIndex.find(PositionKey(node.position));
    if (found != positionIndex.end() && found->second < colours.size()) {
      colours[found->second] = glm::vec3(scale.fraction(node.thickness), 0.0f, 0.0f);
    }
  }
}
