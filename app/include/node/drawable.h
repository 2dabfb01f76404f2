// IDrawable: what a node shows in the 3D view. Implementations own or borrow GPU buffers; the
// node graph only calls refresh, the object program and the texture export read the buffers.
#pragma once

#include <cstdint>
#include <optional>

namespace norvale::webgpu {
class WGPUContext;
class Buffer;
}  // namespace norvale::webgpu

// Declared opaquely, with the underlying type the WebGPU layer's declarations give it, so the
// node core compiles without any WebGPU header.
enum WGPUPrimitiveTopology : std::uint32_t;

class IDrawable {
 public:
  using Buffer = norvale::webgpu::Buffer;

  virtual std::uint32_t getIndexCount() const = 0;
  // Topology of the index buffer; triangle list (WGPUPrimitiveTopology_TriangleList) by default.
  virtual WGPUPrimitiveTopology getTopology() const { return static_cast<WGPUPrimitiveTopology>(4); }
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
