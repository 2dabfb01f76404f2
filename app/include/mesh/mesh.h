// Mesh: the petal shared on every "mesh" pin. Owns the HalfEdgeMesh, uploads its attribute arrays to
// GPU buffers once, and draws itself as a wireframe. Building and uploading are two steps, so that a
// loader can build on a worker thread and upload on the thread that owns the GPU.
#pragma once

#include <cstdint>
#include <optional>

#include "buffer/buffer.h"
#include "mesh/elements/half_edge_mesh.h"
#include "mesh/mesh_data.h"
#include "node/drawable.h"
#include "webgpu/webgpu_api.h"

namespace norvale::webgpu {
class WGPUContext;
}

class Mesh : public IDrawable {
 public:
  // Moves the arrays into elements (std::invalid_argument from HalfEdgeMesh propagates before any GPU
  // object exists), then uploads.
  Mesh(const norvale::webgpu::WGPUContext& context, MeshData&& data);
  // Builds elements only; the mesh can be drawn once uploaded. Touches no GPU object, so any thread
  // may build. A progress observer follows the build as HalfEdgeMesh describes (MeshBuildCancelled
  // propagates).
  explicit Mesh(MeshData&& data, ProgressObserver* progress = nullptr);
  // Releases the buffers this mesh created.
  ~Mesh() override;

  // Creates and fills the position, normal, triangle index, uv (when the mesh has texture coordinates)
  // and line index buffers with one write each, then frees the wireframe's line indices, which nothing
  // but the GPU reads. Once only, on the thread that owns the context.
  void upload(const norvale::webgpu::WGPUContext& context);
  bool uploaded() const { return positionBuffer.has_value(); }
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // Wireframe: line list, line indices.
  std::uint32_t getIndexCount() const override { return indexCount(getTopology()); }
  WGPUPrimitiveTopology getTopology() const override { return WGPUPrimitiveTopology_LineList; }
  Buffer getPositionBuffer() const override { return *positionBuffer; }
  Buffer getNormalBuffer() const override { return *normalBuffer; }
  Buffer getIndexBuffer() const override { return indexBuffer(getTopology()); }
  std::optional<Buffer>& getUvBuffer() override { return uvBuffer; }
  // Always empty: the object program then shows positions as colours.
  std::optional<Buffer>& getColorBuffer() override { return colorBuffer; }

  // Index count and index buffer for drawing this mesh with a topology: line indices for a line list,
  // triangle indices otherwise. Drawables that colour the mesh forward these.
  std::uint32_t indexCount(WGPUPrimitiveTopology topology) const;
  Buffer indexBuffer(WGPUPrimitiveTopology topology) const;

  HalfEdgeMesh elements;

 private:
  // Empty until uploaded.
  std::optional<Buffer> positionBuffer;
  std::optional<Buffer> normalBuffer;
  std::optional<Buffer> triangleIndexBuffer;
  std::optional<Buffer> lineIndexBuffer;
  std::uint32_t lineIndexCount = 0;
  std::optional<Buffer> uvBuffer;
  std::optional<Buffer> colorBuffer;
};
