// The blend companions on a real adapter: with blending a translucent colour is weighted by its alpha over
// what is there; without, it replaces it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "buffer/texture.h"
#include "pipeline/color_target.h"
#include "pipeline/pipeline_builder.h"
#include "support/gpu_context.h"
#include "support/offscreen_pass.h"
#include "webgpu/readback.h"

namespace norvale::webgpu {
namespace {

// Every fragment gets one constant colour with alpha 0.4, so the centre texel shows the blend and
// nothing else.
constexpr const char* kFragmentShader = R"(
@fragment
fn main() -> @location(0) vec4f {
  return vec4f(1.0, 0.6, 0.2, 0.4);
}
)";

constexpr std::uint32_t kSize = 64;

TEST(BlendState, TranslucentColourOverTransparentBlack) {
  WGPUContext* context = testing::gpuContext();
  ASSERT_GPU_CONTEXT(context);
  struct Case {
    const char* name;
    bool enabled;
    testing::Texel expected;  // over the cleared (0, 0, 0, 0)
  };
  // Enabled, each channel is scaled by 0.4 over black: 0.6 × 0.4 = 0.24 → 61, and alpha 0.4 × 0.4
  // = 0.16 → 41. Disabled, the colour is stored as it is: 0.6 → 153, 0.4 → 102.
  const Case cases[] = {{"enabled: weighted by source alpha", true, {102, 61, 20, 41}},
                        {"disabled: source replaces", false, {255, 153, 51, 102}}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Each row gets a new target, so the second case does not blend over the first case's result.
    Texture target(kSize, kSize, context->getDevice(), WGPUTextureFormat_RGBA8Unorm, 4,
                   WGPUTextureUsage_RenderAttachment | WGPUTextureUsage_CopySrc);
    const WGPUBlendState blend = createBlendState(row.enabled);
    const WGPUColorTargetState colorTarget = createColorTargetState(WGPUTextureFormat_RGBA8Unorm, &blend);
    // No layout is set and the shader has no bindings; only the blend state differs between the
    // rows.
    WGPURenderPipeline pipeline =
        PipelineBuilder(*context)
            .setPrimitive(WGPUPrimitiveTopology_TriangleList, WGPUFrontFace_CCW, WGPUCullMode_None)
            .setVertex(testing::kFullTargetTriangleShader, 0, nullptr)
            .setFragment(kFragmentShader, 1, &colorTarget)
            .build();
    testing::drawOffscreen(*context, target, nullptr, [&](WGPURenderPassEncoder pass) {
      wgpuRenderPassEncoderSetPipeline(pass, pipeline);
      wgpuRenderPassEncoderDraw(pass, 3, 1, 0, 0);
    });
    const std::optional<std::vector<std::uint8_t>> texels = readTexture(*context, target);
    ASSERT_TRUE(texels.has_value());
    const testing::Texel texel = testing::texelAt(*texels, kSize, kSize / 2, kSize / 2);
    for (int channel = 0; channel < 4; ++channel) {
      // Unorm conversion may round either way at the last bit.
      EXPECT_LE(std::abs(int{texel[channel]} - int{row.expected[channel]}), 1) << "channel " << channel;
    }
    // Released inside the loop, because each row builds its own pipeline and target.
    wgpuRenderPipelineRelease(pipeline);
    target.release();
  }
}

}  // namespace
}  // namespace norvale::webgpu
