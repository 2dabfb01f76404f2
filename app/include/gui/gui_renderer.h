// Draws Dear ImGui's draw data with the project's WebGPU layer, into a render pass the caller began.
//
//   gui::GuiRenderer guiRenderer;
//   guiRenderer.init(context, 3, context.getSwapChainFormat());   // after ImGui::CreateContext
//   every frame:
//     guiRenderer.newFrame();                                     // before the platform backend and ImGui
//     ImGui::NewFrame(); ... ImGui::Render();
//     ... begin "UIRenderPass" (load the 3D image, no depth attachment) ...
//     guiRenderer.render(ImGui::GetDrawData(), pass, surfaceWidth, surfaceHeight);
//     ... end the pass, submit ...
//   guiRenderer.shutdown();                                       // before the ImGui context and the device go
//
// ImTextureID values are WGPUTextureViews (the font atlas's is set by init); a view shown once keeps its
// bind group until forgetTexture or shutdown. Each render call uses the next of framesInFlight sets of
// vertex, index and uniform buffers, so that writing one frame's data never touches buffers the GPU may
// still be reading for an earlier frame.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "buffer/buffer.h"
#include "buffer/texture.h"
#include "webgpu/webgpu_api.h"
#include "webgpu/wgpu_context.h"

namespace gui {

class GuiRenderer {
 public:
  GuiRenderer() = default;
  // Shuts down.
  ~GuiRenderer();
  GuiRenderer(const GuiRenderer&) = delete;
  GuiRenderer& operator=(const GuiRenderer&) = delete;

  // Creates the pipeline for targetFormat, uploads the font atlas of the current ImGui context (and sets
  // its texture id), and declares this renderer to ImGui (BackendRendererName, RendererHasVtxOffset). The
  // context is borrowed and must outlive the renderer's shutdown. Needs a current ImGui context; call
  // once, or again after shutdown.
  void init(const norvale::webgpu::WGPUContext& context, int framesInFlight, WGPUTextureFormat targetFormat);

  // Uploads the font atlas again when it was rebuilt since (its texture id is no longer ours), e.g. after
  // fonts were added for a new content scale. Cheap otherwise.
  void newFrame();

  // Records drawData into pass, which targets a texture of targetFormat, targetWidth × targetHeight
  // texels. Scissor rectangles are clamped to both the draw data's framebuffer and the target, so a
  // target that lags behind a window resize by a frame stays valid. Draws nothing for null or empty draw
  // data, a zero-sized display, or before init / after shutdown.
  void render(ImDrawData* drawData, WGPURenderPassEncoder pass, std::uint32_t targetWidth, std::uint32_t targetHeight);
  // As above for a target exactly the draw data's framebuffer size (DisplaySize × FramebufferScale).
  void render(ImDrawData* drawData, WGPURenderPassEncoder pass);

  // Releases the bind group kept for view; call before releasing a view that was shown through ImGui.
  void forgetTexture(WGPUTextureView view);

  // Releases every GPU object this renderer created and withdraws it from ImGui. Safe to call twice.
  void shutdown();

  bool isInitialized() const { return context != nullptr; }
  int getFramesInFlight() const { return static_cast<int>(frames.size()); }
  // Bytes of the vertex and index buffers of frame slot `frame` (0 before its first use).
  std::uint64_t getVertexBufferSize(int frame) const;
  std::uint64_t getIndexBufferSize(int frame) const;

 private:
  // What one frame in flight writes and binds.
  struct FrameResources {
    std::optional<norvale::webgpu::Buffer> vertices;
    std::optional<norvale::webgpu::Buffer> indices;
    std::optional<norvale::webgpu::Buffer> uniforms;
    WGPUBindGroup uniformGroup = nullptr;
  };

  void createPipeline(WGPUTextureFormat targetFormat);
  void uploadFonts();
  void releaseFonts();
  // Makes buffer hold at least bytes, replacing it (contents lost) with a grown one when it does not.
  void reserve(std::optional<norvale::webgpu::Buffer>& buffer, WGPUBufferUsage usage, std::uint64_t bytes);
  // Copies all draw lists into the staging vectors and from there into frame's buffers.
  void upload(const ImDrawData& drawData, FrameResources& frame);
  // Pipeline, viewport (the framebuffer, at one display unit per FramebufferScale pixels), buffers, uniforms.
  void setRenderState(WGPURenderPassEncoder pass, const FrameResources& frame, float viewportWidth,
                      float viewportHeight) const;
  // The bind group of a texture view, created on first use; null for a null view.
  WGPUBindGroup textureGroup(ImTextureID textureId);

  const norvale::webgpu::WGPUContext* context = nullptr;
  WGPUSampler sampler = nullptr;
  WGPUBindGroupLayout uniformLayout = nullptr;
  WGPUBindGroupLayout textureLayout = nullptr;
  WGPUPipelineLayout pipelineLayout = nullptr;
  WGPURenderPipeline pipeline = nullptr;
  std::optional<norvale::webgpu::Texture> fontTexture;
  // Few entries (the font atlas and the odd image): a linear search beats hashing.
  std::vector<std::pair<WGPUTextureView, WGPUBindGroup>> textureGroups;
  std::vector<FrameResources> frames;
  std::size_t frameIndex = 0;
  // Reused every frame: once large enough, rendering allocates nothing.
  std::vector<ImDrawVert> vertexStaging;
  std::vector<ImDrawIdx> indexStaging;
};

}  // namespace gui
