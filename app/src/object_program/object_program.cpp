/*
 * Draws one drawable into the acquired frame, then runs a UI pass that loads rather than clears
 * the same view. frame does nothing until init has built the two uniforms (matrix and light
 * direction), their bind group, a pipeline and the size-bound depth texture. Pipelines are cached
 * by topology, so switching drawables builds each one only once. notify only records a window
 * resize; frame rebuilds the depth texture and swap chain after presenting. release frees the GPU
 * objects and clears initialised, so frame stops until init runs again.
 */
#include "object_program/object_program.h"

#include <algorithm>
#include <cassert>

#include <glm/geometric.hpp>

#include "camera/camera.h"
#include "drawable_gpu/gpu_drawables.h"
#include "node/drawable.h"
#include "object_program/object_program_shaders.h"
#include "pipeline/bindings.h"
#include "pipeline/color_target.h"
#include "pipeline/pipeline_builder.h"
#include "webgpu/commands.h"
#include "webgpu/string_view.h"
#include "webgpu/wgpu_context.h"
#include "window/input_source.h"

namespace norvale {
namespace {

// Each attribute is three floats at offset 0 in its own buffer. Its location matches the slot it
// is bound to in render: 0 positions, 1 normals, 2 data.
constexpr WGPUVertexAttribute attributeAt(std::uint32_t location) {
  return WGPUVertexAttribute{nullptr, WGPUVertexFormat_Float32x3, 0, location};
}

const WGPUVertexAttribute positionAttribute = attributeAt(0);
const WGPUVertexAttribute normalAttribute = attributeAt(1);
const WGPUVertexAttribute dataAttribute = attributeAt(2);

// 12-byte stride with one attribute per buffer, so the three streams live in separate buffers.
constexpr WGPUVertexBufferLayout layoutOf(const WGPUVertexAttribute* attribute) {
  return WGPUVertexBufferLayout{nullptr, WGPUVertexStepMode_Vertex, 3 * sizeof(float), 1, attribute};
}

const WGPUVertexBufferLayout vertexBuffers[] = {layoutOf(&positionAttribute), layoutOf(&normalAttribute),
                                                layoutOf(&dataAttribute)};

// A 4x4 float matrix is 64 bytes; the light direction is a 12-byte vec3.
constexpr std::uint64_t kMatrixBytes = 16 * sizeof(float);
constexpr std::uint64_t kLightBytes = 3 * sizeof(float);

// Binds the buffer from offset 0 to its full size.
void bindWhole(WGPURenderPassEncoder pass, std::uint32_t slot, const webgpu::Buffer& buffer) {
  wgpuRenderPassEncoderSetVertexBuffer(pass, slot, buffer.getHandle(), 0, buffer.getSize());
}

}  // namespace

// Subscribes to resize events; the destructor unsubscribes, so the input keeps no pointer to a
// destroyed program.
ObjectProgram::ObjectProgram(webgpu::WGPUContext& context, GpuDrawables& drawables, Camera& camera, IWindowInput& input)
    : vertexShaderSource(kObjectVertexShader),
      fragmentShaderSource(kObjectFragmentShader),
      context(&context),
      input(&input),
      drawables(&drawables),
      camera(&camera) {
  input.windowResize().subscribe(this);
}

ObjectProgram::~ObjectProgram() {
  input->windowResize().unsubscribe(this);
}

// With a null drawable the topology keeps its current value, and the pipeline for it is built
// anyway.
void ObjectProgram::init(const IDrawable* initialDrawable) {
  drawable = initialDrawable;
  if (drawable != nullptr) {
    topology = primitiveTopology(drawable->topology());
  }
  WGPUDevice device = context->getDevice();

  const WGPUBindGroupLayoutEntry entries[] = {
      webgpu::uniformBufferLayoutEntry(0, WGPUShaderStage_Vertex, kMatrixBytes),
      webgpu::uniformBufferLayoutEntry(1, WGPUShaderStage_Fragment, kLightBytes)};
  bindGroupLayout = webgpu::createBindGroupLayout(device, entries);
  // These asserts check only in builds without NDEBUG.
  assert(bindGroupLayout != nullptr && "bind_group_layout != nullptr");
  pipelineLayout = webgpu::createPipelineLayout(device, {&bindGroupLayout, 1});
  assert(pipelineLayout != nullptr && "pipeline_layout != nullptr");

  const WGPUBufferUsage uniformUsage = WGPUBufferUsage_Uniform | WGPUBufferUsage_CopyDst;
  uniforms.mvpBuffer = std::make_unique<webgpu::Buffer>(device, uniformUsage, 4, 4, 4);
  uniforms.lightBuffer = std::make_unique<webgpu::Buffer>(device, uniformUsage, 3, 1, 4);
  const WGPUBindGroupEntry bound[] = {webgpu::bufferBinding(0, *uniforms.mvpBuffer),
                                      webgpu::bufferBinding(1, *uniforms.lightBuffer)};
  uniformBindGroup = webgpu::createBindGroup(device, bindGroupLayout, bound);
  assert(uniformBindGroup != nullptr && "uniform_buffer_bind_group != nullptr");

  pipeline = pipelineFor(topology);
  createSizedObjects(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));

  // The UI pass loads the scene already drawn and has no depth attachment; its view is set each
  // frame in render.
  uiColorAttachment.view = nullptr;
  uiColorAttachment.depthSlice = WGPU_DEPTH_SLICE_UNDEFINED;
  uiColorAttachment.resolveTarget = nullptr;
  uiColorAttachment.loadOp = WGPULoadOp_Load;
  uiColorAttachment.storeOp = WGPUStoreOp_Store;
  uiColorAttachment.clearValue = WGPUColor{0.0, 0.0, 0.0, 0.0};
  uiRenderPassDescriptor.label = webgpu::toWGPUStringView("UIRenderPass");
  uiRenderPassDescriptor.colorAttachmentCount = 1;
  uiRenderPassDescriptor.colorAttachments = &uiColorAttachment;
  uiRenderPassDescriptor.depthStencilAttachment = nullptr;
  uiRenderPassDescriptor.occlusionQuerySet = nullptr;

  initialised = true;
}

// The colour attachment clears to light grey. The depth texture is at least 1x1, so a zero size
// still gets a texture. Callers release the old depth texture before calling.
void ObjectProgram::createSizedObjects(std::uint32_t targetWidth, std::uint32_t targetHeight) {
  colorAttachment.view = nullptr;
  colorAttachment.depthSlice = WGPU_DEPTH_SLICE_UNDEFINED;
  colorAttachment.resolveTarget = nullptr;
  colorAttachment.loadOp = WGPULoadOp_Clear;
  colorAttachment.storeOp = WGPUStoreOp_Store;
  // Casting the float gives about 0.8700000047 as a double, not exactly 0.87.
  const double grey = static_cast<double>(0.87f);
  colorAttachment.clearValue = WGPUColor{grey, grey, grey, 1.0};
  depthTexture =
      std::make_unique<DepthTexture>(std::max(targetWidth, 1u), std::max(targetHeight, 1u), context->getDevice());
  renderPassDescriptor.label = WGPUStringView{nullptr, 0};
  renderPassDescriptor.colorAttachmentCount = 1;
  renderPassDescriptor.colorAttachments = &colorAttachment;
  // The descriptor points into the current depth texture, so it is rebuilt here each time that
  // texture is replaced.
  renderPassDescriptor.depthStencilAttachment = &depthTexture->attachment;
  renderPassDescriptor.occlusionQuerySet = nullptr;
}

// Each pipeline has blending on, no culling (both faces drawn) and depth writes with Less, which
// matches the 1.0 clear.
WGPURenderPipeline ObjectProgram::pipelineFor(WGPUPrimitiveTopology wanted) {
  if (auto found = pipelines.find(wanted); found != pipelines.end()) {
    return found->second;
  }
  const WGPUBlendState blend = webgpu::createBlendState(true);
  const WGPUColorTargetState target = webgpu::createColorTargetState(context->getSwapChainFormat(), &blend);
  WGPURenderPipeline built = webgpu::PipelineBuilder(*context)
                                 .setLayout(pipelineLayout)
                                 .setPrimitive(wanted, WGPUFrontFace_CCW, WGPUCullMode_None)
                                 .setDepthStencil(DepthTexture::kFormat, true, WGPUCompareFunction_Less)
                                 .setVertex(vertexShaderSource, 3, vertexBuffers)
                                 .setFragment(fragmentShaderSource, 1, &target)
                                 .setMultisample(1)
                                 .build();
  pipelines.emplace(wanted, built);
  return built;
}

void ObjectProgram::setDrawable(const IDrawable* newDrawable) {
  // Returns early only for the same pointer with an unchanged topology; the same drawable with a
  // new topology still switches pipeline. A null drawable keeps the last pipeline, and render then
  // skips the draw.
  if (newDrawable == drawable && (newDrawable == nullptr || primitiveTopology(newDrawable->topology()) == topology)) {
    return;
  }
  drawable = newDrawable;
  if (drawable == nullptr) {
    return;
  }
  topology = primitiveTopology(drawable->topology());
  pipeline = pipelineFor(topology);
}

void ObjectProgram::frame() {
  if (!initialised) {
    return;
  }
  // With no view acquired, nothing is drawn or presented, but a pending resize is still applied
  // below.
  WGPUTextureView view = context->acquireFrameView();
  if (view != nullptr) {
    WGPUCommandBuffer commands = render(view, context->getFrameSize());
    wgpuQueueSubmit(context->getQueue(), 1, &commands);
    wgpuCommandBufferRelease(commands);
    context->present();
  }
  // The resize runs after presenting, so the frame just shown used the objects for the old size.
  if (resizePending) {
    depthTexture->release();
    createSizedObjects(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    context->resizeSwapChain(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    resizePending = false;
  }
  // Uniform writes queued after the submit reach the GPU for the next frame's commands.
  updateUniforms();
}

WGPUCommandBuffer ObjectProgram::render(WGPUTextureView view, WGPUExtent3D size) {
  const WGPUExtent3D& depthSize = depthTexture->texture.getSize();
  // If the frame's size differs from the depth texture (the swap chain changed before notify's
  // resize was applied), the depth texture is rebuilt to match, since the two attachments must
  // agree.
  if (depthSize.width != size.width || depthSize.height != size.height) {
    depthTexture->release();
    createSizedObjects(size.width, size.height);
  }
  colorAttachment.view = view;
  uiColorAttachment.view = view;
  WGPUCommandEncoder encoder = webgpu::createCommandEncoder(*context);

  WGPURenderPassEncoder pass = wgpuCommandEncoderBeginRenderPass(encoder, &renderPassDescriptor);
  wgpuRenderPassEncoderSetPipeline(pass, pipeline);
  if (drawable != nullptr) {
    // The viewport must lie inside the target, which may still have the size before the last resize.
    const Viewport viewport = camera->getViewport();
    const WGPUExtent3D& target = depthTexture->texture.getSize();
    // Example: a target of 800x600 and a viewport at (700, 0) of size 200x600 give w = min(200,
    // 800 - 700) = 100. An origin at or past the edge gives w <= 0, and nothing is drawn.
    const float x = std::clamp(viewport.origin.x, 0.0f, float(target.width));
    const float y = std::clamp(viewport.origin.y, 0.0f, float(target.height));
    const float w = std::min(viewport.size.x, float(target.width) - x);
    const float h = std::min(viewport.size.y, float(target.height) - y);
    if (w > 0.0f && h > 0.0f) {
      wgpuRenderPassEncoderSetViewport(pass, x, y, w, h, 0.0f, 1.0f);
      const DrawBuffers shown = drawables->sync(*drawable);
      bindWhole(pass, 0, shown.positions);
      bindWhole(pass, 1, shown.normals);
      // Without colours, the positions are bound in slot 2, so all three buffers the pipeline
      // expects are set.
      bindWhole(pass, 2, shown.colors ? *shown.colors : shown.positions);
      wgpuRenderPassEncoderSetIndexBuffer(pass, shown.indices.getHandle(), WGPUIndexFormat_Uint32, 0,
                                          shown.indices.getSize());
      wgpuRenderPassEncoderSetBindGroup(pass, 0, uniformBindGroup, 0, nullptr);
      // Draws indexCount 32-bit indices as one instance.
      wgpuRenderPassEncoderDrawIndexed(pass, shown.indexCount, 1, 0, 0, 0);
    }
  }
  wgpuRenderPassEncoderEnd(pass);
  wgpuRenderPassEncoderRelease(pass);

  // The UI pass always begins and ends, even with no recorder; the recorder gets the depth
  // texture's size as the target size.
  WGPURenderPassEncoder uiPass = wgpuCommandEncoderBeginRenderPass(encoder, &uiRenderPassDescriptor);
  if (guiRecorder) {
    const WGPUExtent3D& target = depthTexture->texture.getSize();
    guiRecorder(uiPass, target.width, target.height);
  }
  wgpuRenderPassEncoderEnd(uiPass);
  wgpuRenderPassEncoderRelease(uiPass);

  WGPUCommandBuffer commands = wgpuCommandEncoderFinish(encoder, nullptr);
  wgpuCommandEncoderRelease(encoder);
  return commands;
}

void ObjectProgram::updateUniforms() {
  const glm::mat4 model(1.0f);
  // The model matrix is the identity, so the matrix is projection times view.
  uniforms.modelViewProjectionMatrix = camera->getProjectionMatrix() * camera->getViewMatrix() * model;
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  // Example: looking along (0, 0, -1) gives side = (1, 0, 0); a camera at the origin puts the
  // light at (0.7, 0.7, 0), up and to the right, shining toward the target.
  const glm::vec3 side = glm::cross(camera->getDirection(), up);
  const glm::vec3 lightPosition = camera->getPosition() + 0.7f * (up + side);
  uniforms.lightDirection = glm::normalize(camera->getTarget() - lightPosition);
  // The matrix and light are computed even before init, but they are written to the GPU only once
  // the buffers exist.
  if (!initialised) {
    return;
  }
  uniforms.mvpBuffer->write(context->getQueue(), &uniforms.modelViewProjectionMatrix, kMatrixBytes);
  uniforms.lightBuffer->write(context->getQueue(), &uniforms.lightDirection, kLightBytes);
}

void ObjectProgram::notify(const WindowResizeEvent& event) {
  width = event.width;
  height = event.height;
  // A zero width or height, as when the window is minimised, leaves no resize pending, and it also
  // cancels one that was still waiting.
  resizePending = width != 0 && height != 0;
}

// Each handle is set to null once released, so a second call finds nothing left to release.
void ObjectProgram::release() {
  if (bindGroupLayout != nullptr) {
    wgpuBindGroupLayoutRelease(bindGroupLayout);
    bindGroupLayout = nullptr;
  }
  if (pipelineLayout != nullptr) {
    wgpuPipelineLayoutRelease(pipelineLayout);
    pipelineLayout = nullptr;
  }
  if (uniformBindGroup != nullptr) {
    wgpuBindGroupRelease(uniformBindGroup);
    uniformBindGroup = nullptr;
  }
  for (auto* buffer : {&uniforms.mvpBuffer, &uniforms.lightBuffer}) {
    if (*buffer) {
      (*buffer)->destroy();
      buffer->reset();
    }
  }
  // Every cached pipeline is released, including the current one, which is then set to null.
  for (const auto& [cachedTopology, cached] : pipelines) {
    wgpuRenderPipelineRelease(cached);
  }
  pipelines.clear();
  pipeline = nullptr;
  if (depthTexture) {
    depthTexture->release();
    depthTexture.reset();
  }
  initialised = false;
}

}  // namespace norvale
