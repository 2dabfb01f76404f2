// Bind groups on a real adapter: a texture uploaded with Texture::write, sampled through a sampler and
// tinted by a uniform buffer, all bound with the binding shorthands, reads back exactly. A misplaced field in
// the layout-entry or bind-group records leaves the target empty.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "buffer/buffer.h"
#include "buffer/texture.h"
#include "pipeline/bindings.h"
#include "pipeline/color_target.h"
#include "pipeline/pipeline_builder.h"
#include "support/gpu_context.h"
#include "support/offscreen_pass.h"
#include "webgpu/readback.h"

namespace norvale::webgpu {
namespace {

// The three @binding numbers must match both layoutEntries and entries below. position.xy is in
// target pixels, so dividing by 64 spreads the 2 × 2 texture over the 64-wide target. round(255 ×
// colour) then writes exact integers into the Uint target.
constexpr const char* kFragmentShader = R"(
struct Uniforms {
  tint: vec4f,
};

@group(0) @binding(0) var<uniform> uniforms: Uniforms;
@group(0) @binding(1) var textureSampler: sampler;
@group(0) @binding(2) var image: texture_2d<f32>;

@fragment
fn main(@builtin(position) position: vec4f) -> @location(0) vec4u {
  let color = textureSample(image, textureSampler, position.xy / 64.0) * uniforms.tint;
  return vec4u(round(255.0 * color));
}
)";

constexpr std::uint32_t kSize = 64;

TEST(Bindings, SampledTextureTimesUniformReadsBackPerQuadrant) {
  WGPUContext* context = testing::gpuContext();
  ASSERT_GPU_CONTEXT(context);
  const WGPUDevice device = context->getDevice();

  // 2 × 2 texels, row 0 first; the uniform halves the green channel.
  const std::vector<std::uint8_t> pixels = {200, 100, 50, 255, 10, 20, 30, 40, 60, 70, 80, 90, 250, 240, 230, 220};
  // Each of the 2 × 2 texels takes 4 bytes, so the 16 bytes of pixels fill the texture exactly.
  // CopyDst permits the write and TextureBinding permits the sampling.
  Texture image(2, 2, device, WGPUTextureFormat_RGBA8Unorm, 4,
                WGPUTextureUsage_TextureBinding | WGPUTextureUsage_CopyDst);
  image.write(context->getQueue(), pixels.data(), pixels.size());
  // Four 4-byte floats make 16 bytes, the size of the shader's Uniforms struct, which is one
  // vec4f.
  Buffer uniforms(device, WGPUBufferUsage_Uniform | WGPUBufferUsage_CopyDst, 4, 1, sizeof(float));
  uniforms.writeValue(context->getQueue(), std::array<float, 4>{1.0f, 0.5f, 1.0f, 1.0f});
  // Nearest filtering returns one whole texel per quadrant instead of a mix of neighbours, and the
  // exact expectations below rely on that.
  WGPUSampler sampler = createSampler(device, WGPUFilterMode_Nearest, WGPUAddressMode_ClampToEdge);

  // The 16 equals the byte size of Uniforms. Only the fragment stage is named, since no other
  // stage reads these bindings.
  const WGPUBindGroupLayoutEntry layoutEntries[] = {uniformBufferLayoutEntry(0, WGPUShaderStage_Fragment, 16),
                                                    samplerLayoutEntry(1, WGPUShaderStage_Fragment),
                                                    textureLayoutEntry(2, WGPUShaderStage_Fragment)};
  WGPUBindGroupLayout groupLayout = createBindGroupLayout(device, layoutEntries);
  // The layout holds a single group layout, so its index 0 matches @group(0) and the SetBindGroup
  // call in the pass.
  WGPUPipelineLayout pipelineLayout = createPipelineLayout(device, {&groupLayout, 1});
  const WGPUBindGroupEntry entries[] = {bufferBinding(0, uniforms), samplerBinding(1, sampler),
                                        textureBinding(2, image.getView())};
  WGPUBindGroup group = createBindGroup(device, groupLayout, entries);

  // Uint format because the shader returns vec4u; integer targets store the rounded values
  // exactly.
  Texture target(kSize, kSize, device, WGPUTextureFormat_RGBA8Uint, 4,
                 WGPUTextureUsage_RenderAttachment | WGPUTextureUsage_CopySrc);
  // No blend state is given, because WebGPU does not allow blending on integer formats.
  const WGPUColorTargetState colorTarget = createColorTargetState(WGPUTextureFormat_RGBA8Uint, nullptr);
  // The vertex stage takes no vertex buffers, so the three-vertex draw gets its positions from
  // that shader alone.
  WGPURenderPipeline pipeline =
      PipelineBuilder(*context)
          .setLayout(pipelineLayout)
          .setPrimitive(WGPUPrimitiveTopology_TriangleList, WGPUFrontFace_CCW, WGPUCullMode_None)
          .setVertex(testing::kFullTargetTriangleShader, 0, nullptr)
          .setFragment(kFragmentShader, 1, &colorTarget)
          .build();

  testing::drawOffscreen(*context, target, nullptr, [&](WGPURenderPassEncoder pass) {
    wgpuRenderPassEncoderSetPipeline(pass, pipeline);
    wgpuRenderPassEncoderSetBindGroup(pass, 0, group, 0, nullptr);
    wgpuRenderPassEncoderDraw(pass, 3, 1, 0, 0);
  });
  std::optional<std::vector<std::uint8_t>> texels = readTexture(*context, target);
  ASSERT_TRUE(texels.has_value()) << "mapping the read-back buffer failed";

  struct Quadrant {
    const char* name;
    std::uint32_t x, y;
    testing::Texel expected;
  };
  // Fragment (16, 16) samples at 16.5 / 64 ≈ 0.26, which nearest filtering maps to texel 0 of 2;
  // 48.5 / 64 ≈ 0.76 maps to texel 1. Each expected value is that texel with its green halved: 100
  // → 50, 20 → 10, 70 → 35, 240 → 120.
  const Quadrant quadrants[] = {{"top left", 16, 16, {200, 50, 50, 255}},
                                {"top right", 48, 16, {10, 10, 30, 40}},
                                {"bottom left", 16, 48, {60, 35, 80, 90}},
                                {"bottom right", 48, 48, {250, 120, 230, 220}}};
  for (const Quadrant& quadrant : quadrants) {
    SCOPED_TRACE(quadrant.name);
    EXPECT_EQ(testing::texelAt(*texels, kSize, quadrant.x, quadrant.y), quadrant.expected);
  }

  // Every handle created above is released here; the Texture and Buffer objects are released
  // through their own members.
  wgpuRenderPipelineRelease(pipeline);
  wgpuBindGroupRelease(group);
  wgpuPipelineLayoutRelease(pipelineLayout);
  wgpuBindGroupLayoutRelease(groupLayout);
  wgpuSamplerRelease(sampler);
  target.release();
  image.release();
  uniforms.destroy();
}

}  // namespace
}  // namespace norvale::webgpu
