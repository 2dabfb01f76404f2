/*
 * Renders ImGui draw data through WebGPU. init builds a sampler, the layouts (projection at group
 * 0, sampler and texture at group 1), the pipeline and per-frame buffers, then uploads the font
 * atlas. Each render rotates to the next frame's resources and copies every draw list into one
 * vertex and one index buffer, growing them when needed. It then issues one indexed draw per
 * command, with per-list base offsets and texture bind groups made on first use. shutdown releases
 * everything and clears ImGui's backend fields.
 */
#include "gui/gui_renderer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>

#include "gui/buffer_growth.h"
#include "gui/ortho_projection.h"
#include "gui/scissor_rect.h"
#include "gui_shader.h"
#include "pipeline/bindings.h"
#include "pipeline/color_target.h"
#include "pipeline/pipeline_builder.h"

namespace gui {
namespace {

using norvale::webgpu::Buffer;

// These tie the pipeline's vertex and index formats to ImGui's build settings.
static_assert(sizeof(ImDrawIdx) == 2, "the pipeline reads 16-bit indices");
static_assert(sizeof(ImDrawVert) == 20, "the vertex layout is pos float2, uv float2, col unorm8x4");

constexpr const char* kRendererName = "orvessa_gui_webgpu";
// A typical node-editor frame fits without growing.
constexpr std::uint64_t kInitialVertexBytes = 5000 * sizeof(ImDrawVert);
constexpr std::uint64_t kInitialIndexBytes = 10000 * sizeof(ImDrawIdx);
// One 4×4 float projection matrix, 64 bytes.
constexpr std::uint64_t kUniformBytes = 16 * sizeof(float);
constexpr WGPUBufferUsage kVertexUsage = WGPUBufferUsage_Vertex | WGPUBufferUsage_CopyDst;
constexpr WGPUBufferUsage kIndexUsage = WGPUBufferUsage_Index | WGPUBufferUsage_CopyDst;
constexpr WGPUBufferUsage kUniformUsage = WGPUBufferUsage_Uniform | WGPUBufferUsage_CopyDst;

Buffer createBuffer(WGPUDevice device, WGPUBufferUsage usage, std::uint64_t bytes) {
  return Buffer(device, usage, static_cast<std::uint32_t>(bytes), 1, 1);
}

// Resetting lets reserve see the slot as empty, giving size 0.
void releaseBuffer(std::optional<Buffer>& buffer) {
  if (buffer) {
    // A release, not a destroy: a submitted frame may still read the buffer, and the implementation frees
    // it once that work is done.
    buffer->release();
    buffer.reset();
  }
}

}  // namespace

GuiRenderer::~GuiRenderer() {
  shutdown();
}

void GuiRenderer::init(const norvale::webgpu::WGPUContext& gpuContext, int framesInFlight,
                       WGPUTextureFormat targetFormat) {
  assert(!isInitialized() && "init once, or again only after shutdown");
  assert(framesInFlight >= 1 && "at least one frame in flight");
  assert(ImGui::GetCurrentContext() != nullptr && "an ImGui context exists");
  context = &gpuContext;
  const WGPUDevice device = context->getDevice();

  sampler = norvale::webgpu::createSampler(device, WGPUFilterMode_Linear, WGPUAddressMode_ClampToEdge);
  const WGPUBindGroupLayoutEntry uniformEntries[] = {
      norvale::webgpu::uniformBufferLayoutEntry(0, WGPUShaderStage_Vertex, kUniformBytes)};
  uniformLayout = norvale::webgpu::createBindGroupLayout(device, uniformEntries);
  const WGPUBindGroupLayoutEntry textureEntries[] = {norvale::webgpu::samplerLayoutEntry(0, WGPUShaderStage_Fragment),
                                                     norvale::webgpu::textureLayoutEntry(1, WGPUShaderStage_Fragment)};
  textureLayout = norvale::webgpu::createBindGroupLayout(device, textureEntries);
  const std::array<WGPUBindGroupLayout, 2> groupLayouts = {uniformLayout, textureLayout};
  pipelineLayout = norvale::webgpu::createPipelineLayout(device, groupLayouts);
  createPipeline(targetFormat);

  // One set per frame in flight, so writing one frame's buffers leaves the others that the GPU may
  // still read untouched.
  frames.resize(static_cast<std::size_t>(framesInFlight));
  for (FrameResources& frame : frames) {
    frame.vertices = createBuffer(device, kVertexUsage, kInitialVertexBytes);
    frame.indices = createBuffer(device, kIndexUsage, kInitialIndexBytes);
    frame.uniforms = createBuffer(device, kUniformUsage, kUniformBytes);
    // Built once, which holds because reserve never replaces the uniform buffer.
    const WGPUBindGroupEntry entries[] = {norvale::webgpu::bufferBinding(0, *frame.uniforms)};
    frame.uniformGroup = norvale::webgpu::createBindGroup(device, uniformLayout, entries);
  }
  // render advances before use, so with 3 frames the first render uses frame 1.
  frameIndex = 0;
  vertexStaging.reserve(kInitialVertexBytes / sizeof(ImDrawVert));
  indexStaging.reserve(kInitialIndexBytes / sizeof(ImDrawIdx));

  uploadFonts();
  ImGuiIO& io = ImGui::GetIO();
  io.BackendRendererName = kRendererName;
  // Declares that render honours each command's VtxOffset, passed as the base vertex.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
}

void GuiRenderer::createPipeline(WGPUTextureFormat targetFormat) {
  // Shader locations 0, 1 and 2 read position, uv and colour from one interleaved buffer.
  const std::array<WGPUVertexAttribute, 3> attributes = {
      WGPUVertexAttribute{nullptr, WGPUVertexFormat_Float32x2, offsetof(ImDrawVert, pos), 0},
      WGPUVertexAttribute{nullptr, WGPUVertexFormat_Float32x2, offsetof(ImDrawVert, uv), 1},
      WGPUVertexAttribute{nullptr, WGPUVertexFormat_Unorm8x4, offsetof(ImDrawVert, col), 2}};
  const WGPUVertexBufferLayout vertexLayout{nullptr, WGPUVertexStepMode_Vertex, sizeof(ImDrawVert), attributes.size(),
                                            attributes.data()};
  const WGPUBlendState blend = norvale::webgpu::createBlendState(true);
  const WGPUColorTargetState colorTarget = norvale::webgpu::createColorTargetState(targetFormat, &blend);
  // Culling is off because ImGui does not fix a triangle winding.
  pipeline = norvale::webgpu::PipelineBuilder(*context)
                 .setLayout(pipelineLayout)
                 .setPrimitive(WGPUPrimitiveTopology_TriangleList, WGPUFrontFace_CCW, WGPUCullMode_None)
                 .setVertex(kGuiShader, 1, &vertexLayout, "vs_main")
                 .setFragment(kGuiShader, 1, &colorTarget, "fs_main")
                 .build();
}

void GuiRenderer::uploadFonts() {
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  // The atlas is built here if it is not built yet.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  fontTexture.emplace(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), context->getDevice(),
                      WGPUTextureFormat_RGBA8Unorm, 4, WGPUTextureUsage_TextureBinding | WGPUTextureUsage_CopyDst);
  fontTexture->write(context->getQueue(), pixels, static_cast<std::size_t>(width) * height * 4);
  // The view becomes the texture id; textureGroup casts it back.
  io.Fonts->SetTexID(static_cast<ImTextureID>(fontTexture->getView()));
}

void GuiRenderer::releaseFonts() {
  if (fontTexture) {
    // Drops the cached bind group for this view before the texture goes.
    forgetTexture(fontTexture->getView());
    fontTexture->release();
    fontTexture.reset();
  }
}

void GuiRenderer::newFrame() {
  if (!isInitialized()) {
    return;
  }
  ImFontAtlas* fonts = ImGui::GetIO().Fonts;
  // Re-uploads only when the atlas was rebuilt or its id no longer names this texture.
  if (fonts->IsBuilt() && fontTexture && fonts->TexID == static_cast<ImTextureID>(fontTexture->getView())) {
    return;
  }
  releaseFonts();
  uploadFonts();
}

void GuiRenderer::render(ImDrawData* drawData, WGPURenderPassEncoder pass) {
  if (drawData == nullptr) {
    return;
  }
  const float width = drawData->DisplaySize.x * drawData->FramebufferScale.x;
  const float height = drawData->DisplaySize.y * drawData->FramebufferScale.y;
  // The negated test also rejects NaN; anything under one pixel draws nothing.
  if (!(width >= 1.0f && height >= 1.0f)) {
    return;
  }
  render(drawData, pass, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
}

void GuiRenderer::render(ImDrawData* drawData, WGPURenderPassEncoder pass, std::uint32_t targetWidth,
                         std::uint32_t targetHeight) {
  if (!isInitialized() || drawData == nullptr) {
    return;
  }
  // Advances even when the frame then draws nothing.
  frameIndex = (frameIndex + 1) % frames.size();
  const float framebufferWidth = drawData->DisplaySize.x * drawData->FramebufferScale.x;
  const float framebufferHeight = drawData->DisplaySize.y * drawData->FramebufferScale.y;
  if (!(framebufferWidth >= 1.0f && framebufferHeight >= 1.0f) || drawData->TotalVtxCount <= 0 ||
      drawData->TotalIdxCount <= 0) {
    return;
  }
  // The scissor must stay inside the attachment, which may lag a frame behind the window's framebuffer.
  const std::uint32_t clipWidth = std::min(targetWidth, static_cast<std::uint32_t>(framebufferWidth));
  const std::uint32_t clipHeight = std::min(targetHeight, static_cast<std::uint32_t>(framebufferHeight));

  FrameResources& frame = frames[frameIndex];
  upload(*drawData, frame);
  setRenderState(pass, frame, framebufferWidth, framebufferHeight);

  // The last group set, so consecutive commands with one texture bind it once.
  WGPUBindGroup boundTexture = nullptr;
  // With lists concatenated, when list 0 has 100 vertices and 300 indices, IdxOffset 6 in list 1
  // draws from index 306 with base vertex 100.
  std::uint32_t listIndexOffset = 0;
  std::int32_t listVertexOffset = 0;
  for (int list = 0; list < drawData->CmdListsCount; ++list) {
    const ImDrawList* drawList = drawData->CmdLists[list];
    for (const ImDrawCmd& command : drawList->CmdBuffer) {
      if (command.UserCallback != nullptr) {
        // Restores the pipeline and buffers and forgets the bound texture, since the callback
        // contract allows the state to change.
        if (command.UserCallback == ImDrawCallback_ResetRenderState) {
          setRenderState(pass, frame, framebufferWidth, framebufferHeight);
          boundTexture = nullptr;
        } else {
          command.UserCallback(drawList, &command);
        }
        continue;
      }
      const std::optional<ScissorRect> scissor = scissorFromClipRect(command.ClipRect, drawData->DisplayPos,
                                                                     drawData->FramebufferScale, clipWidth, clipHeight);
      WGPUBindGroup texture = textureGroup(command.GetTexID());
      // Skips commands that are clipped away, have no known texture, or draw nothing.
      if (!scissor || texture == nullptr || command.ElemCount == 0) {
        continue;
      }
      if (texture != boundTexture) {
        wgpuRenderPassEncoderSetBindGroup(pass, 1, texture, 0, nullptr);
        boundTexture = texture;
      }
      wgpuRenderPassEncoderSetScissorRect(pass, scissor->x, scissor->y, scissor->width, scissor->height);
      wgpuRenderPassEncoderDrawIndexed(pass, command.ElemCount, 1, listIndexOffset + command.IdxOffset,
                                       listVertexOffset + static_cast<std::int32_t>(command.VtxOffset), 0);
    }
    listIndexOffset += static_cast<std::uint32_t>(drawList->IdxBuffer.Size);
    listVertexOffset += drawList->VtxBuffer.Size;
  }
}

void GuiRenderer::upload(const ImDrawData& drawData, FrameResources& frame) {
  const std::size_t vertexCount = static_cast<std::size_t>(drawData.TotalVtxCount);
  // Queue writes move multiples of 4 bytes: an odd index count gets one unused index of padding.
  const std::size_t indexCount = roundUpToFour(drawData.TotalIdxCount * sizeof(ImDrawIdx)) / sizeof(ImDrawIdx);
  vertexStaging.resize(vertexCount);
  indexStaging.resize(indexCount);
  ImDrawVert* vertexOut = vertexStaging.data();
  ImDrawIdx* indexOut = indexStaging.data();
  for (int list = 0; list < drawData.CmdListsCount; ++list) {
    const ImDrawList* drawList = drawData.CmdLists[list];
    std::memcpy(vertexOut, drawList->VtxBuffer.Data, drawList->VtxBuffer.Size * sizeof(ImDrawVert));
    std::memcpy(indexOut, drawList->IdxBuffer.Data, drawList->IdxBuffer.Size * sizeof(ImDrawIdx));
    vertexOut += drawList->VtxBuffer.Size;
    indexOut += drawList->IdxBuffer.Size;
  }
  // The padding indices are zero, and no draw reads them.
  std::fill(indexOut, indexStaging.data() + indexCount, ImDrawIdx{0});

  const std::uint64_t vertexBytes = vertexCount * sizeof(ImDrawVert);
  const std::uint64_t indexBytes = indexCount * sizeof(ImDrawIdx);
  // Grows the buffers before the writes that need the room.
  reserve(frame.vertices, kVertexUsage, vertexBytes);
  reserve(frame.indices, kIndexUsage, indexBytes);
  const WGPUQueue queue = context->getQueue();
  frame.vertices->write(queue, vertexStaging.data(), vertexBytes);
  frame.indices->write(queue, indexStaging.data(), indexBytes);
  frame.uniforms->writeValue(queue, orthographicProjection(drawData.DisplayPos, drawData.DisplaySize));
}

void GuiRenderer::reserve(std::optional<Buffer>& buffer, WGPUBufferUsage usage, std::uint64_t bytes) {
  // An empty slot counts as size 0, so a buffer is always created.
  const std::uint64_t current = buffer ? buffer->getSize() : 0;
  const std::uint64_t wanted = grownBufferSize(current, bytes);
  // A changed size means growth; the old buffer is released and its contents are not copied.
  if (wanted != current) {
    releaseBuffer(buffer);
    buffer = createBuffer(context->getDevice(), usage, wanted);
  }
}

void GuiRenderer::setRenderState(WGPURenderPassEncoder pass, const FrameResources& frame, float viewportWidth,
                                 float viewportHeight) const {
  wgpuRenderPassEncoderSetPipeline(pass, pipeline);
  wgpuRenderPassEncoderSetViewport(pass, 0.0f, 0.0f, viewportWidth, viewportHeight, 0.0f, 1.0f);
  wgpuRenderPassEncoderSetBindGroup(pass, 0, frame.uniformGroup, 0, nullptr);
  wgpuRenderPassEncoderSetVertexBuffer(pass, 0, frame.vertices->getHandle(), 0, WGPU_WHOLE_SIZE);
  // Uint16 matches the asserted 16-bit ImDrawIdx.
  wgpuRenderPassEncoderSetIndexBuffer(pass, frame.indices->getHandle(), WGPUIndexFormat_Uint16, 0, WGPU_WHOLE_SIZE);
}

// Linear search over the cached views; a group stays until forgetTexture or shutdown.
WGPUBindGroup GuiRenderer::textureGroup(ImTextureID textureId) {
  const auto view = static_cast<WGPUTextureView>(textureId);
  // A null id draws nothing.
  if (view == nullptr) {
    return nullptr;
  }
  for (const auto& [knownView, group] : textureGroups) {
    if (knownView == view) {
      return group;
    }
  }
  const WGPUBindGroupEntry entries[] = {norvale::webgpu::samplerBinding(0, sampler),
                                        norvale::webgpu::textureBinding(1, view)};
  WGPUBindGroup group = norvale::webgpu::createBindGroup(context->getDevice(), textureLayout, entries);
  textureGroups.emplace_back(view, group);
  return group;
}

void GuiRenderer::forgetTexture(WGPUTextureView view) {
  const auto found = std::find_if(textureGroups.begin(), textureGroups.end(),
                                  [view](const auto& entry) { return entry.first == view; });
  if (found != textureGroups.end()) {
    wgpuBindGroupRelease(found->second);
    textureGroups.erase(found);
  }
}

// at() throws for a frame index outside the frames in flight.
std::uint64_t GuiRenderer::getVertexBufferSize(int frame) const {
  const FrameResources& resources = frames.at(static_cast<std::size_t>(frame));
  return resources.vertices ? resources.vertices->getSize() : 0;
}

std::uint64_t GuiRenderer::getIndexBufferSize(int frame) const {
  const FrameResources& resources = frames.at(static_cast<std::size_t>(frame));
  return resources.indices ? resources.indices->getSize() : 0;
}

void GuiRenderer::shutdown() {
  if (!isInitialized()) {
    return;
  }
  // The ImGui context may already be destroyed, and then its fields are left alone.
  if (ImGui::GetCurrentContext() != nullptr) {
    ImGuiIO& io = ImGui::GetIO();
    // Clears the id only if it still names this renderer's font.
    if (fontTexture && io.Fonts->TexID == static_cast<ImTextureID>(fontTexture->getView())) {
      io.Fonts->SetTexID(nullptr);
    }
    io.BackendRendererName = nullptr;
    io.BackendFlags &= ~ImGuiBackendFlags_RendererHasVtxOffset;
  }
  releaseFonts();
  for (const auto& entry : textureGroups) {
    wgpuBindGroupRelease(entry.second);
  }
  textureGroups.clear();
  for (FrameResources& frame : frames) {
    wgpuBindGroupRelease(frame.uniformGroup);
    releaseBuffer(frame.vertices);
    releaseBuffer(frame.indices);
    releaseBuffer(frame.uniforms);
  }
  frames.clear();
  wgpuRenderPipelineRelease(pipeline);
  wgpuPipelineLayoutRelease(pipelineLayout);
  wgpuBindGroupLayoutRelease(textureLayout);
  wgpuBindGroupLayoutRelease(uniformLayout);
  wgpuSamplerRelease(sampler);
  // Handles are nulled after release so that none is released twice.
  pipeline = nullptr;
  pipelineLayout = nullptr;
  textureLayout = nullptr;
  uniformLayout = nullptr;
  sampler = nullptr;
  context = nullptr;
}

}  // namespace gui
