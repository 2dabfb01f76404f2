// ObjectProgram: draws the 3D view. Each frame it renders the selected node's drawable with a lit shader
// into the camera's viewport, lets the GUI draw on top in a second pass, submits and presents; it builds one
// pipeline per topology the drawables ask for, the first time one does, and reuses it for every later
// drawable of that topology (no shader compilation on a change of selection); it rebuilds its
// size-dependent objects after a resize.
//
//   GpuDrawables gpu(context);
//   ObjectProgram program(context, gpu, camera, WindowInput::get());   // subscribes to window resizes
//   program.init(nullptr);
//   program.setGuiRecorder([&](WGPURenderPassEncoder pass, std::uint32_t w, std::uint32_t h) {
//     gui.render(ImGui::GetDrawData(), pass, w, h);
//   });
//   every frame: program.setDrawable(view.selectedDrawable()); program.frame();
//   at exit:     program.release();
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "buffer/buffer.h"
#include "object_program/depth_texture.h"
#include "webgpu/webgpu_api.h"
#include "window/events.h"
#include "window/observer.h"

class Camera;
class GpuDrawables;
class IDrawable;
class IWindowInput;

namespace norvale {

namespace webgpu {
class WGPUContext;
}

class ObjectProgram : public Observer<WindowResizeEvent> {
 public:
  // Records the GUI into the second pass, which keeps the 3D image; given the target's size in texels.
  using GuiRecorder = std::function<void(WGPURenderPassEncoder, std::uint32_t width, std::uint32_t height)>;

  // drawables holds the uploads of what is drawn and must outlive the program.
  ObjectProgram(webgpu::WGPUContext& context, GpuDrawables& drawables, Camera& camera, IWindowInput& input);
  ~ObjectProgram() override;
  ObjectProgram(const ObjectProgram&) = delete;
  ObjectProgram& operator=(const ObjectProgram&) = delete;

  // Creates the uniform buffers, bindings, pipeline and depth texture at the last received window size.
  void init(const IDrawable* drawable);
  // Takes the pipeline for the drawable's topology, building it only the first time that topology is
  // seen; setting the same drawable every frame costs nothing. Null draws nothing.
  void setDrawable(const IDrawable* drawable);
  void setGuiRecorder(GuiRecorder recorder) { guiRecorder = std::move(recorder); }

  // Renders into the window's current image and presents it, applies a pending resize, then writes the
  // camera uniforms used by the next frame. A frame the surface cannot give (outdated after a resize) is
  // skipped, the rest still happens.
  void frame();
  // Records both passes drawing into `view`, a texture of `size`, and returns the command buffer, which the
  // caller submits and releases. The depth texture follows the target's size: a window can change size
  // between a resize event and the surface's reconfiguration.
  WGPUCommandBuffer render(WGPUTextureView view, WGPUExtent3D size);
  // Camera matrix and light direction into the uniform buffers.
  void updateUniforms();

  // A non-empty size is applied after the next present; a zero side (minimised) cancels a pending one.
  void notify(const WindowResizeEvent& event) override;

  // Releases every GPU object this program created; nothing is drawn afterwards.
  void release();

  const glm::mat4& getModelViewProjectionMatrix() const { return uniforms.modelViewProjectionMatrix; }
  const glm::vec3& getLightDirection() const { return uniforms.lightDirection; }

 private:
  struct Uniforms {
    glm::mat4 modelViewProjectionMatrix{0.0f};
    glm::vec3 lightDirection{0.0f};
    std::unique_ptr<webgpu::Buffer> mvpBuffer;
    std::unique_ptr<webgpu::Buffer> lightBuffer;
  };

  // The cached pipeline for `topology`, built on first use. Whether a drawable has colours of its own does
  // not enter: the colour source is a buffer binding (its colours or, without, its positions), not
  // pipeline state.
  WGPURenderPipeline pipelineFor(WGPUPrimitiveTopology topology);
  // The colour attachment of the 3D pass and a depth texture of width × height.
  void createSizedObjects(std::uint32_t targetWidth, std::uint32_t targetHeight);

  const char* vertexShaderSource;
  const char* fragmentShaderSource;
  webgpu::WGPUContext* context;
  IWindowInput* input;
  int width = 0;
  int height = 0;
  bool resizePending = false;
  GpuDrawables* drawables;
  const IDrawable* drawable = nullptr;
  WGPUBindGroup uniformBindGroup = nullptr;
  WGPUBindGroupLayout bindGroupLayout = nullptr;
  Uniforms uniforms;
  Camera* camera;
  WGPUPrimitiveTopology topology = WGPUPrimitiveTopology_TriangleList;
  WGPUPipelineLayout pipelineLayout = nullptr;
  WGPURenderPipeline pipeline = nullptr;  // of `topology`, owned by `pipelines`
  std::map<WGPUPrimitiveTopology, WGPURenderPipeline> pipelines;
  std::unique_ptr<DepthTexture> depthTexture;
  WGPURenderPassColorAttachment colorAttachment{};
  WGPURenderPassDescriptor renderPassDescriptor{};
  WGPURenderPassColorAttachment uiColorAttachment{};
  WGPURenderPassDescriptor uiRenderPassDescriptor{};
  bool initialised = false;
  GuiRecorder guiRecorder;
};

}  // namespace norvale
