// GpuDrawables: the GPU buffers of what the window shows. sync uploads what changed in a drawable
// since its last sync (a mesh's arrays once, colours when the drawable's revision moved, only the new
// part of lines that grow) and returns the buffers to draw it with. Buffers are released when their
// drawable is gone, at the next sync or collect; all of it on the thread that owns the GPU context.
//
//   GpuDrawables gpu(context);
//   const DrawBuffers shown = gpu.sync(*node->drawable());   // each frame, before drawing
//   draw(shown.positions, shown.normals, shown.colors, shown.indices, shown.indexCount);
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "buffer/buffer.h"
#include "node/drawable.h"
#include "webgpu/webgpu_api.h"

namespace norvale::webgpu {
class WGPUContext;
}

WGPUPrimitiveTopology primitiveTopology(DrawTopology topology);

// What one draw call reads. Vertex buffers have one element per index target; colors is empty for a
// drawable that is coloured by position, uvs for geometry without texture coordinates.
struct DrawBuffers {
  using Buffer = norvale::webgpu::Buffer;

  WGPUPrimitiveTopology topology;
  std::uint32_t indexCount;
  Buffer positions;              // 3 floats per element
  Buffer normals;                // 3 floats per element
  Buffer indices;                // 32-bit unsigned
  std::optional<Buffer> uvs;     // 2 floats per element
  std::optional<Buffer> colors;  // 3 floats per element
};

class GpuDrawables {
 public:
  explicit GpuDrawables(const norvale::webgpu::WGPUContext& context);
  // Releases every buffer still held.
  ~GpuDrawables();
  GpuDrawables(const GpuDrawables&) = delete;
  GpuDrawables& operator=(const GpuDrawables&) = delete;

  // Uploads what changed in drawable (and its mesh) and returns its buffers, valid until the next
  // sync or collect.
  DrawBuffers sync(const IDrawable& drawable);
  // Releases the buffers of drawables that no longer exist.
  void collect();

  // How many drawables hold buffers here (meshes included), for tests.
  std::size_t held() const { return meshes.size() + colourings.size() + lineSets.size(); }

 private:
  struct MeshBuffers;
  struct ColorBuffer;
  struct LineBuffers;

  MeshBuffers& meshBuffers(const Mesh& mesh);
  std::optional<DrawBuffers::Buffer> colorBuffer(const IDrawable& drawable, std::size_t elements);
  DrawBuffers lineBuffers(const IDrawable& drawable, const DrawnLines& lines);

  const norvale::webgpu::WGPUContext& context;
  std::unordered_map<std::uint64_t, std::unique_ptr<MeshBuffers>> meshes;
  std::unordered_map<std::uint64_t, std::unique_ptr<ColorBuffer>> colourings;
  std::unordered_map<std::uint64_t, std::unique_ptr<LineBuffers>> lineSets;
};
