#include "mesh/mesh.h"

#include <cassert>

#include "webgpu/wgpu_context.h"

namespace {

using norvale::webgpu::Buffer;

// Copy-source as well, so that the uploads can be read back and checked.
constexpr WGPUBufferUsage kVertexUsage = WGPUBufferUsage_Vertex | WGPUBufferUsage_CopyDst | WGPUBufferUsage_CopySrc;
constexpr WGPUBufferUsage kIndexUsage = WGPUBufferUsage_Index | WGPUBufferUsage_CopyDst | WGPUBufferUsage_CopySrc;

std::uint32_t count(std::size_t size) {
  return static_cast<std::uint32_t>(size);
}

}  // namespace

Mesh::Mesh(const norvale::webgpu::WGPUContext& context, MeshData&& data) : Mesh(std::move(data)) {
  upload(context);
}

Mesh::Mesh(MeshData&& data, ProgressObserver* progress)
    : elements(std::move(data.positions), std::move(data.normals), std::move(data.uvs), std::move(data.triangleIndices),
               progress),
      lineIndexCount(count(elements._lineIndices.size())) {}

void Mesh::upload(const norvale::webgpu::WGPUContext& context) {
  assert(!uploaded() && "!uploaded()");
  WGPUDevice device = context.getDevice();
  WGPUQueue queue = context.getQueue();
  positionBuffer.emplace(device, kVertexUsage, 3, count(elements._positions.size()), 4);
  positionBuffer->write(queue, elements._positions);
  normalBuffer.emplace(device, kVertexUsage, 3, count(elements._normals.size()), 4);
  normalBuffer->write(queue, elements._normals);
  triangleIndexBuffer.emplace(device, kIndexUsage, 1, count(elements._triangleIndices.size()), 4);
  triangleIndexBuffer->write(queue, elements._triangleIndices);
  if (!elements._uvs.empty()) {
    uvBuffer.emplace(device, kVertexUsage, 2, count(elements._uvs.size()), 4);
    uvBuffer->write(queue, elements._uvs);
  }
  lineIndexBuffer.emplace(device, kIndexUsage, 1, lineIndexCount, 4);
  lineIndexBuffer->write(queue, elements._lineIndices);
  // The queue has copied the data by now (a write is staged when it is made).
  elements.releaseLineIndices();
}

Mesh::~Mesh() {
  // Released, not destroyed: a frame already submitted may still draw from them.
  for (std::optional<Buffer>* buffer :
       {&positionBuffer, &normalBuffer, &triangleIndexBuffer, &lineIndexBuffer, &uvBuffer}) {
    if (buffer->has_value()) {
      (*buffer)->release();
    }
  }
}

std::uint32_t Mesh::indexCount(WGPUPrimitiveTopology topology) const {
  return topology == WGPUPrimitiveTopology_LineList ? lineIndexCount : count(elements._triangleIndices.size());
}

Buffer Mesh::indexBuffer(WGPUPrimitiveTopology topology) const {
  return topology == WGPUPrimitiveTopology_LineList ? *lineIndexBuffer : *triangleIndexBuffer;
}
