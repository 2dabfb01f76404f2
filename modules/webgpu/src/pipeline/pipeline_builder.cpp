/*
 * Gathers the parts of a render-pipeline descriptor through chained setters and turns them into a
 * pipeline in build(). setVertex and setFragment each compile a shader module and release any
 * module compiled earlier for that stage. They keep the entry-point string in a member so that the
 * string view stored in the stage record stays valid. Vertex-buffer layouts, colour targets and
 * the pipeline layout are held only by pointer or handle, so the caller keeps them alive until
 * build() returns. build() releases both modules after creating the pipeline, so each build needs
 * fresh setVertex and setFragment calls; the destructor releases modules that were never built.
 */
#include "pipeline/pipeline_builder.h"

#include <cassert>

#include "pipeline/shader_module.h"
#include "webgpu/string_view.h"
#include "webgpu/wgpu_context.h"

namespace norvale::webgpu {

namespace {

// Nulling the handle after release means the setters, build() and the destructor can all call this
// without releasing one module twice.
void releaseModule(WGPUShaderModule& module) {
  if (module != nullptr) {
    wgpuShaderModuleRelease(module);
    module = nullptr;
  }
}

}  // namespace

PipelineBuilder::PipelineBuilder(const WGPUContext& context) : context(context) {
  // A zero sample count is invalid; one sample is what every caller that skips setMultisample means.
  setMultisample(1);
}

PipelineBuilder::~PipelineBuilder() {
  releaseModule(vertex.module);
  releaseModule(fragment.module);
}

PipelineBuilder& PipelineBuilder::setLayout(WGPUPipelineLayout pipelineLayout) {
  layout = pipelineLayout;
  return *this;
}

PipelineBuilder& PipelineBuilder::setPrimitive(WGPUPrimitiveTopology topology, WGPUFrontFace frontFace,
                                               WGPUCullMode cullMode) {
  primitive = WGPUPrimitiveState{};
  primitive.topology = topology;
  primitive.stripIndexFormat = WGPUIndexFormat_Undefined;
  primitive.frontFace = frontFace;
  primitive.cullMode = cullMode;
  return *this;
}

// Stencil is in effect unused: both faces always pass and keep the stored value, both masks are
// full, and there is no depth bias.
PipelineBuilder& PipelineBuilder::setDepthStencil(WGPUTextureFormat format, bool depthWriteEnabled,
                                                  WGPUCompareFunction compare) {
  const WGPUStencilFaceState face{WGPUCompareFunction_Always, WGPUStencilOperation_Keep, WGPUStencilOperation_Keep,
                                  WGPUStencilOperation_Keep};
  WGPUDepthStencilState state{};
  state.format = format;
  // The optional-bool field tells unset apart from false, so the flag is mapped to an explicit
  // True or False.
  state.depthWriteEnabled = depthWriteEnabled ? WGPUOptionalBool_True : WGPUOptionalBool_False;
  state.depthCompare = compare;
  state.stencilFront = face;
  state.stencilBack = face;
  state.stencilReadMask = 0xFFFFFFFF;
  state.stencilWriteMask = 0xFFFFFFFF;
  state.depthBias = 0;
  state.depthBiasSlopeScale = 0.0f;
  state.depthBiasClamp = 0.0f;
  depthStencil = state;
  return *this;
}

// bufferCount and buffers are stored as given, so the layouts array must stay valid until build().
PipelineBuilder& PipelineBuilder::setVertex(std::string_view wgsl, std::size_t bufferCount,
                                            const WGPUVertexBufferLayout* buffers, std::string entryPoint) {
  releaseModule(vertex.module);
  vertexEntryPoint = std::move(entryPoint);
  // The string view is taken from the member and not from the parameter, because the parameter has
  // been moved from and the member outlives this call.
  vertex = WGPUVertexState{};
  vertex.module = createShaderModule(context, wgsl);
  vertex.entryPoint = toWGPUStringView(vertexEntryPoint);
  vertex.bufferCount = bufferCount;
  vertex.buffers = buffers;
  return *this;
}

PipelineBuilder& PipelineBuilder::setFragment(std::string_view wgsl, std::size_t targetCount,
                                              const WGPUColorTargetState* targets, std::string entryPoint) {
  releaseModule(fragment.module);
  fragmentEntryPoint = std::move(entryPoint);
  fragment = WGPUFragmentState{};
  fragment.module = createShaderModule(context, wgsl);
  fragment.entryPoint = toWGPUStringView(fragmentEntryPoint);
  fragment.targetCount = targetCount;
  fragment.targets = targets;
  return *this;
}

// A mask of all ones keeps every sample enabled; with count 4, for example, only the low four bits
// matter.
PipelineBuilder& PipelineBuilder::setMultisample(std::uint32_t count) {
  multisample = WGPUMultisampleState{};
  multisample.count = count;
  multisample.mask = 0xFFFFFFFF;
  multisample.alphaToCoverageEnabled = 0;
  return *this;
}

WGPURenderPipeline PipelineBuilder::build() {
  WGPURenderPipelineDescriptor descriptor{};
  // The label points to a string literal, so it stays valid for the device call.
  descriptor.label = toWGPUStringView("pipeline");
  descriptor.layout = layout;
  descriptor.vertex = vertex;
  descriptor.primitive = primitive;
  // Without setDepthStencil the optional is empty and no depth-stencil state is passed; without
  // setFragment the pipeline has no fragment stage.
  descriptor.depthStencil = depthStencil ? &*depthStencil : nullptr;
  descriptor.multisample = multisample;
  descriptor.fragment = fragment.module != nullptr ? &fragment : nullptr;
  WGPURenderPipeline pipeline = wgpuDeviceCreateRenderPipeline(context.getDevice(), &descriptor);
  // The counter is bumped even when creation failed, before the debug-only assertion checks the
  // handle.
  context.countRenderPipeline();
  assert(pipeline != nullptr && "pipeline != nullptr");
  // The builder's module references are dropped once the pipeline exists, so a second build()
  // without new setVertex and setFragment calls would pass null modules.
  releaseModule(vertex.module);
  releaseModule(fragment.module);
  return pipeline;
}

}  // namespace norvale::webgpu
