#include "mesh/mesh.h"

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

Mesh::Mesh(const norvale::webgpu::WGPUContext& context, MeshData&& data)
    : elements(std::move(data.positions), std::move(data.normals), std::move(data.uvs),
               std::move(data.triangleIndices)),
      positionBuffer(context.getDevice(), kVertexUsage, 3, count(elements._positions.size()), 4),
      normalBuffer(context.getDevice(), kVertexUsage, 3, count(elements._normals.size()), 4),
      triangleIndexBuffer(context.getDevice(), kIndexUsage, 1, count(elements._triangleIndices.size()), 4),
      lineIndexBuffer(context.getDevice(), kIndexUsage, 1, count(2 * elements._triangleIndices.size()), 4) {
  WGPUQueue queue = context.getQueue();
  positionBuffer.write(queue, elements._positions);
  normalBuffer.write(queue, elements._normals);
  triangleIndexBuffer.write(queue, elements._triangleIndices);
  if (!elements._uvs.empty()) {
    uvBuffer.emplace(context.getDevice(), kVertexUsage, 2, count(elements._uvs.size()), 4);
    uvBuffer->write(queue, elements._uvs);
  }
  lineIndexBuffer.write(queue, elements._lineIndices);
}

Mesh::~Mesh() {
  // Released, not destroyed: a frame already submitted may still draw from them.
  positionBuffer.release();
  normalBuffer.release();
  triangleIndexBuffer.release();
  lineIndexBuffer.release();
  if (uvBuffer) {
    uvBuffer->release();
  }
}

std::uint32_t Mesh::indexCount(WGPUPrimitiveTopology topology) const {
  return count(topology == WGPUPrimitiveTopology_LineList ? elements._lineIndices.size()
                                                          : elements._triangleIndices.size());
}

Buffer Mesh::indexBuffer(WGPUPrimitiveTopology topology) const {
  return topology == WGPUPrimitiveTopology_LineList ? lineIndexBuffer : triangleIndexBuffer;
}
