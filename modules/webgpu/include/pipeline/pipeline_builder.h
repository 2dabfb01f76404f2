// Assembles a render pipeline step by step.
//
//   WGPURenderPipeline pipeline = PipelineBuilder(context)
//       .setLayout(pipelineLayout)                       // optional: else derived from the shaders
//       .setPrimitive(WGPUPrimitiveTopology_TriangleList, WGPUFrontFace_CCW, WGPUCullMode_None)
//       .setDepthStencil(WGPUTextureFormat_Depth24PlusStencil8, true, WGPUCompareFunction_Less)
//       .setVertex(vertexWgsl, 2, vertexBufferLayouts)
//       .setFragment(fragmentWgsl, 1, &colorTarget)
//       .setMultisample(1)
//       .build();                                        // the caller owns and releases the pipeline
//
// The builder points at the caller's vertex buffer layouts, colour targets and blend states without
// copying them: they must outlive build(). Shader entry points are "main" unless given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "webgpu/webgpu_api.h"

namespace norvale::webgpu {

class WGPUContext;

class PipelineBuilder {
 public:
  explicit PipelineBuilder(const WGPUContext& context);
  // Releases shader modules that build() did not consume.
  ~PipelineBuilder();
  PipelineBuilder(const PipelineBuilder&) = delete;
  PipelineBuilder& operator=(const PipelineBuilder&) = delete;

  // The pipeline layout; without one the pipeline gets the layout derived from its shaders.
  PipelineBuilder& setLayout(WGPUPipelineLayout layout);

  // Topology, front face and culling; strip index format stays undefined.
  PipelineBuilder& setPrimitive(WGPUPrimitiveTopology topology, WGPUFrontFace frontFace, WGPUCullMode cullMode);

  // Depth test and write; stencil passes always and keeps its value, masks all ones, no depth bias.
  PipelineBuilder& setDepthStencil(WGPUTextureFormat format, bool depthWriteEnabled, WGPUCompareFunction compare);

  // Compiles the vertex shader (reporting errors, see createShaderModule) and sets bufferCount buffer layouts.
  PipelineBuilder& setVertex(std::string_view wgsl, std::size_t bufferCount, const WGPUVertexBufferLayout* buffers,
                             std::string entryPoint = "main");

  // Compiles the fragment shader and sets targetCount colour targets.
  PipelineBuilder& setFragment(std::string_view wgsl, std::size_t targetCount, const WGPUColorTargetState* targets,
                               std::string entryPoint = "main");

  // Sample count; all samples enabled, no alpha to coverage. The default is 1.
  PipelineBuilder& setMultisample(std::uint32_t count);

  // Creates the pipeline (label "pipeline") and releases both shader modules. Invalid states are reported
  // through the device's uncaptured-error output and yield an invalid, non-null pipeline.
  WGPURenderPipeline build();

 private:
  const WGPUContext& context;
  WGPUPipelineLayout layout = nullptr;
  WGPUVertexState vertex{};
  WGPUPrimitiveState primitive{};
  std::optional<WGPUDepthStencilState> depthStencil;
  WGPUMultisampleState multisample{};
  WGPUFragmentState fragment{};
  // The entry point names the states' string views point into.
  std::string vertexEntryPoint;
  std::string fragmentEntryPoint;
};

}  // namespace norvale::webgpu
