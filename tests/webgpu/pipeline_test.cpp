// PipelineBuilder on a real adapter: a triangle drawn through two vertex buffers, an index buffer and a
// depth attachment reads back with the exact colour inside and untouched texels around it. Any field in the
// wrong place in the declared records makes the pipeline or pass invalid and leaves the target empty.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "buffer/buffer.h"
#include "buffer/texture.h"
#include "pipeline/color_target.h"
#include "pipeline/pipeline_builder.h"
#include "support/gpu_context.h"
#include "support/offscreen_pass.h"
#include "webgpu/readback.h"

namespace norvale::webgpu {
namespace {

// The position is clip-space x, y placed at depth 0.5, and the colour passes to the fragment stage
// unchanged.
constexpr const char* kVertexShader = R"(
struct VertexOutput {
  @builtin(position) position: vec4f,
  @location(0) color: vec3f,
};

@vertex
fn main(@location(0) position: vec2f, @location(1) color: vec3f) -> VertexOutput {
  var out: VertexOutput;
  out.position = vec4f(position, 0.5, 1.0);
  out.color = color;
  return out;
}
)";

// Integer targets take exact values: 255 × 0.5 rounds to 128.
constexpr const char* kFragmentShader = R"(
@fragment
fn main(@location(0) color: vec3f) -> @location(0) vec4u {
  return vec4u(u32(round(255.0 * color.r)), u32(round(255.0 * color.g)), u32(round(255.0 * color.b)), 255u);
}
)";

constexpr std::uint32_t kSize = 64;  // 64 texels × 4 bytes: rows already 256-byte aligned

using testing::Texel;

// Shorthand that fixes the row width to kSize; this works because the read-back rows carry no
// padding.
Texel texelAt(const std::vector<std::uint8_t>& texels, std::uint32_t x, std::uint32_t y) {
  return testing::texelAt(texels, kSize, x, y);
}

TEST(PipelineBuilder, TriangleReadsBackItsVertexColourAndNothingAround) {
  WGPUContext* context = testing::gpuContext();
  ASSERT_GPU_CONTEXT(context);
  const WGPUDevice device = context->getDevice();
  const WGPUQueue queue = context->getQueue();

  // The triangle (−0.5, −0.5), (0.5, −0.5), (0, 0.5) covers the target's centre but none of its
  // corners. All three vertices share the colour (1, 0.5, 0), so interpolation cannot change it.
  const std::vector<float> positions = {-0.5f, -0.5f, 0.5f, -0.5f, 0.0f, 0.5f};
  const std::vector<float> colors = {1.0f, 0.5f, 0.0f, 1.0f, 0.5f, 0.0f, 1.0f, 0.5f, 0.0f};
  const std::vector<std::uint32_t> indices = {0, 1, 2};
  // Widths 2, 3 and 1 with 4-byte elements give 8-, 12- and 4-byte rows. These match the vertex
  // strides and the Uint32 index format below.
  Buffer positionBuffer(device, WGPUBufferUsage_Vertex | WGPUBufferUsage_CopyDst, 2, 3, sizeof(float));
  Buffer colorBuffer(device, WGPUBufferUsage_Vertex | WGPUBufferUsage_CopyDst, 3, 3, sizeof(float));
  Buffer indexBuffer(device, WGPUBufferUsage_Index | WGPUBufferUsage_CopyDst, 1, 3, sizeof(std::uint32_t));
  positionBuffer.write(queue, positions);
  colorBuffer.write(queue, colors);
  indexBuffer.write(queue, indices);

  Texture target(kSize, kSize, device, WGPUTextureFormat_RGBA8Uint, 4,
                 WGPUTextureUsage_RenderAttachment | WGPUTextureUsage_CopySrc);
  // The depth texture must match the size and the format given to setDepthStencil, or the pass is
  // invalid.
  Texture depth(kSize, kSize, device, WGPUTextureFormat_Depth24PlusStencil8, 4, WGPUTextureUsage_RenderAttachment);

  // The fields run in order: chain pointer, format, byte offset, shader location. Locations 0 and
  // 1 match the vertex shader's @location inputs.
  const WGPUVertexAttribute positionAttribute{nullptr, WGPUVertexFormat_Float32x2, 0, 0};
  const WGPUVertexAttribute colorAttribute{nullptr, WGPUVertexFormat_Float32x3, 0, 1};
  // A layout's place in this array is its slot: slot 0 holds positions and slot 1 colours,
  // matching the SetVertexBuffer calls in the pass.
  const WGPUVertexBufferLayout layouts[] = {
      {nullptr, WGPUVertexStepMode_Vertex, 2 * sizeof(float), 1, &positionAttribute},
      {nullptr, WGPUVertexStepMode_Vertex, 3 * sizeof(float), 1, &colorAttribute}};
  const WGPUColorTargetState colorTarget = createColorTargetState(WGPUTextureFormat_RGBA8Uint, nullptr);
  // The depth format matches the depth texture and the compare is Less. A sample count of 1
  // matches the single-sample target and depth texture.
  WGPURenderPipeline pipeline =
      PipelineBuilder(*context)
          .setPrimitive(WGPUPrimitiveTopology_TriangleList, WGPUFrontFace_CCW, WGPUCullMode_None)
          .setDepthStencil(WGPUTextureFormat_Depth24PlusStencil8, true, WGPUCompareFunction_Less)
          .setVertex(kVertexShader, 2, layouts)
          .setFragment(kFragmentShader, 1, &colorTarget)
          .setMultisample(1)
          .build();

  testing::drawOffscreen(*context, target, &depth, [&](WGPURenderPassEncoder renderPass) {
    wgpuRenderPassEncoderSetPipeline(renderPass, pipeline);
    // The viewport and scissor cover the whole 64 × 64 target.
    wgpuRenderPassEncoderSetViewport(renderPass, 0, 0, kSize, kSize, 0, 1);
    wgpuRenderPassEncoderSetScissorRect(renderPass, 0, 0, kSize, kSize);
    wgpuRenderPassEncoderSetVertexBuffer(renderPass, 0, positionBuffer.getHandle(), 0, positionBuffer.getSize());
    wgpuRenderPassEncoderSetVertexBuffer(renderPass, 1, colorBuffer.getHandle(), 0, colorBuffer.getSize());
    wgpuRenderPassEncoderSetIndexBuffer(renderPass, indexBuffer.getHandle(), WGPUIndexFormat_Uint32, 0,
                                        indexBuffer.getSize());
    wgpuRenderPassEncoderDrawIndexed(renderPass, 3, 1, 0, 0, 0);
  });

  std::optional<std::vector<std::uint8_t>> texels = readTexture(*context, target);
  ASSERT_TRUE(texels.has_value()) << "mapping the read-back buffer failed";
  // At 64 × 64 × 4 bytes with no row padding, the read-back holds exactly the texel data.
  ASSERT_EQ(texels->size(), std::size_t{kSize} * kSize * 4);
  // The centre (32, 32) lies inside the triangle: 255 × 1 → 255, 255 × 0.5 = 127.5 → 128, and
  // alpha is fixed at 255.
  EXPECT_EQ(texelAt(*texels, kSize / 2, kSize / 2), (Texel{255, 128, 0, 255}));
  // The four corners lie outside the triangle, so they must keep the cleared (0, 0, 0, 0).
  for (auto [x, y] : {std::pair{0u, 0u}, {kSize - 1, 0u}, {0u, kSize - 1}, {kSize - 1, kSize - 1}}) {
    EXPECT_EQ(texelAt(*texels, x, y), (Texel{0, 0, 0, 0})) << "at " << x << ", " << y;
  }

  wgpuRenderPipelineRelease(pipeline);
  target.release();
  depth.release();
  positionBuffer.destroy();
  colorBuffer.destroy();
  indexBuffer.destroy();
}

}  // namespace
}  // namespace norvale::webgpu
