// The WebGPU context: finds an adapter, owns device and queue, and — when given a window — the window's
// surface and its configuration (what older WebGPU called the swap chain).
//
//   norvale::webgpu::WGPUContext context;
//   if (!context.init({display, window}, width, height)) { ... }    // on screen
//   if (!context.initOffscreen()) { ... }                            // tests, texture export
//
//   every frame:
//     context.processEvents();                                      // deliver WebGPU callbacks
//     WGPUTextureView view = context.acquireFrameView();             // null: skip drawing this frame
//     ... render into view, submit on context.getQueue() ...
//     context.present();
//     context.resizeSwapChain(newWidth, newHeight);                  // after a framebuffer resize
//
// Everything runs on the main thread; WebGPU callbacks are delivered inside processEvents() and inside the
// blocking helpers of this module (shader creation, read-back).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "webgpu/webgpu_api.h"

namespace norvale::webgpu {

class GPUInstance;

// The native window to present into: on Linux an X11 Display* and Window (as from glfwGetX11Display and
// glfwGetX11Window).
struct NativeWindow {
  void* display = nullptr;
  std::uint64_t window = 0;
};

// The adapter the context runs on, for diagnostics ("llvmpipe (LLVM 15.0.6, 256 bits)", OpenGLES, unknown).
struct AdapterDescription {
  std::string name;
  WGPUBackendType backend = WGPUBackendType_Undefined;
  WGPUAdapterType type = WGPUAdapterType_Unknown;
};

// How many shader modules and render pipelines the layer created on a context's device: what a cache of
// pipelines is checked against, and what tells whether a click waited on a shader compiler.
struct CreationCounts {
  std::uint64_t shaderModules = 0;
  std::uint64_t renderPipelines = 0;
  bool operator==(const CreationCounts&) const = default;
};

// "name (backend, type)", e.g. "llvmpipe (LLVM 15.0.6, 256 bits) (OpenGLES, unknown)".
std::string describe(const AdapterDescription& adapter);

class WGPUContext {
 public:
  // Passed as the backend of init: use the context's backendType (Vulkan).
  static constexpr WGPUBackendType kContextBackend = WGPUBackendType_Undefined;

  WGPUContext() = default;
  // Releases, each only if present: the frame being drawn, the surface configuration and surface, the
  // queue, the device, the adapter; the GPU instance goes when its last user does.
  virtual ~WGPUContext();
  WGPUContext(const WGPUContext&) = delete;
  WGPUContext& operator=(const WGPUContext&) = delete;

  // Finds an adapter (Vulkan discrete, integrated, then CPU; else OpenGL ES, where Mesa's llvmpipe is
  // found on machines without a GPU; never the Null adapter),
  // creates the device, the queue and a surface on the window, and configures the surface at width ×
  // height. Adapter and device creation are tried twice before giving up. Returns false, printing nothing,
  // when the window is missing or no adapter or device can be had; false when the surface cannot be made
  // or configured. Call once.
  bool init(const NativeWindow& window, std::uint32_t width, std::uint32_t height,
            WGPUBackendType backend = kContextBackend);

  // As init without a window: device and queue only, for offscreen rendering and read-back.
  bool initOffscreen(WGPUBackendType backend = kContextBackend);

  // Reconfigures the surface at the new size (after a framebuffer resize). A zero size (minimised window)
  // leaves the surface as it is. Returns whether the surface is configured at the new size.
  bool resizeSwapChain(std::uint32_t width, std::uint32_t height);

  // Delivers the callbacks of finished WebGPU operations. The frame loop calls it once per frame.
  void processEvents() const;

  // A view of the surface texture to draw this frame into, or null when the surface has no frame to give
  // (not configured, outdated after a resize, lost); then skip drawing and presenting this frame. The
  // context owns the view until present().
  WGPUTextureView acquireFrameView();

  // Size in texels of the frame acquired by acquireFrameView(), (0, 0) without one. A window can change size
  // between a resize event and the surface's reconfiguration, so targets drawn beside the frame (depth)
  // follow this rather than the last configured size.
  WGPUExtent3D getFrameSize() const;
  // Shows the frame acquired by acquireFrameView() and releases it. Does nothing without one.
  void present();

  WGPUInstance getInstance() const;
  WGPUAdapter getAdapter() const { return adapter; }
  WGPUDevice getDevice() const { return device; }
  WGPUQueue getQueue() const { return queue; }
  WGPUSurface getSurface() const { return surface; }
  // The backend init asked for when given the marker; the chosen adapter's is in getAdapterDescription().
  WGPUBackendType getBackendType() const { return backendType; }
  // The format the surface is configured with: pipelines that draw to the window must use it.
  WGPUTextureFormat getSwapChainFormat() const { return swapChainFormat; }
  const AdapterDescription& getAdapterDescription() const { return adapterDescription; }

  // Creations so far through createShaderModule and PipelineBuilder::build, which count them here.
  CreationCounts getCreationCounts() const { return {shaderModules.load(), renderPipelines.load()}; }
  void countShaderModule() const { ++shaderModules; }
  void countRenderPipeline() const { ++renderPipelines; }

 private:
  bool createDevice(WGPUBackendType backend);
  bool tryCreateDevice(WGPUBackendType backend);
  bool createSurface(const NativeWindow& window);
  void releaseFrame();

  std::shared_ptr<GPUInstance> instance;
  WGPUAdapter adapter = nullptr;
  WGPUDevice device = nullptr;
  WGPUQueue queue = nullptr;
  WGPUSurface surface = nullptr;
  bool surfaceConfigured = false;
  WGPUTexture frameTexture = nullptr;
  WGPUTextureView frameView = nullptr;
  WGPUBackendType backendType = WGPUBackendType_Vulkan;
  WGPUTextureFormat swapChainFormat = WGPUTextureFormat_BGRA8Unorm;
  AdapterDescription adapterDescription;
  // Counting is no change of the context: the builders hold it const.
  mutable std::atomic<std::uint64_t> shaderModules{0};
  mutable std::atomic<std::uint64_t> renderPipelines{0};
};

}  // namespace norvale::webgpu
