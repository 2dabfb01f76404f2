// IDrawable: what a node shows in the 3D view. Implementations own or borrow GPU buffers; the
// node graph only calls refresh, the object program and the texture export read the buffers.
#pragma once

#include <cstdint>
#include <optional>

namespace norvale::webgpu {
class WGPUContext;
class Buffer;
}  // namespace norvale::webgpu

class IDrawable {
 public:
  using Buffer = norvale::webgpu::Buffer;

  // Primitive topology of the index buffer. The values are those of WGPUPrimitiveTopology in the
  // webgpu.h of our WebGPU binary, so the GPU side converts with a static_cast; the node core
  // stays free of WebGPU headers.
  enum class Topology : std::uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5
  };

  virtual std::uint32_t getIndexCount() const = 0;
  virtual Topology getTopology() const { return Topology::TriangleList; }
  // All vertex buffers of one drawable have the same element count, so one index buffer
  // addresses them all. The buffers stay valid while the drawable lives.
  virtual Buffer getPositionBuffer() const = 0;         // 3 floats per element
  virtual Buffer getNormalBuffer() const = 0;           // 3 floats per element
  virtual Buffer getIndexBuffer() const = 0;            // 32-bit unsigned indices for getTopology()
  virtual std::optional<Buffer>& getUvBuffer() = 0;     // 2 floats per element
  virtual std::optional<Buffer>& getColorBuffer() = 0;  // 3 floats per element
  // Brings GPU data up to date; called by the node's update on the UI thread.
  virtual void refresh(norvale::webgpu::WGPUContext* /*context*/) {}
  virtual ~IDrawable() = default;
};
