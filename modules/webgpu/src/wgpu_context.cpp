/*
 * WGPUContext owns a WebGPU adapter, device and queue, and for a window also an Xlib surface and
 * the frame currently drawn to. init and initOffscreen build the device from the GPUInstance;
 * adapter and device requests are asynchronous, and each one waits on a PendingResult that the
 * instance's event processing completes. init then creates the surface, which needs the adapter
 * already chosen, and configures it. Each frame runs acquireFrameView, drawing, then present;
 * resizeSwapChain reconfigures the surface. The destructor releases whatever was created, so a
 * context whose init failed part way can still be destroyed.
 */
#include "webgpu/wgpu_context.h"

#include <cassert>
#include <iostream>
#include <vector>

#include "driver_allocations.h"
#include "pending_result.h"
#include "webgpu/adapter_choice.h"
#include "webgpu/gpu_instance.h"
#include "webgpu/library_log.h"
#include "webgpu/string_view.h"
#include "webgpu/surface_format.h"

namespace norvale::webgpu {

namespace {

using detail::PendingResult;

// Every uncaptured error (validation errors of bad descriptors, shader parse errors) is printed and the
// program goes on; its type adds nothing the message does not say.
void printUncapturedError(const WGPUDevice*, WGPUErrorType, WGPUStringView message, void*, void*) {
  std::cout << toStringView(message) << std::endl;
}

// Losing the device on release is the normal end of a run; without a callback the implementation reports
// it as a warning.
void ignoreDeviceLost(const WGPUDevice*, WGPUDeviceLostReason, WGPUStringView, void*, void*) {}

// Completes the pending request with the adapter on success and null otherwise. An adapter handed
// over with a failure status is released here, because no caller takes it.
void onAdapter(WGPURequestAdapterStatus status, WGPUAdapter adapter, WGPUStringView, void* userdata, void*) {
  if (status != WGPURequestAdapterStatus_Success && adapter != nullptr) {
    wgpuAdapterRelease(adapter);
  }
  PendingResult<WGPUAdapter>::complete(userdata, status == WGPURequestAdapterStatus_Success ? adapter : nullptr);
}

// The same contract as onAdapter, for devices.
void onDevice(WGPURequestDeviceStatus status, WGPUDevice device, WGPUStringView, void* userdata, void*) {
  if (status != WGPURequestDeviceStatus_Success && device != nullptr) {
    wgpuDeviceRelease(device);
  }
  PendingResult<WGPUDevice>::complete(userdata, status == WGPURequestDeviceStatus_Success ? device : nullptr);
}

// One adapter request; tryCreateDevice builds a list of them to gather candidates.
struct AdapterRequest {
  WGPUBackendType backend;
  WGPUPowerPreference power;
};

// Blocks until onAdapter has run. With AllowProcessEvents the callback fires only while instance
// events are processed, so the wait is given the instance. A failed request and an empty wait
// result both give null.
WGPUAdapter requestAdapter(WGPUInstance instance, const AdapterRequest& request) {
  WGPURequestAdapterOptions options{};
  // OpenGL ES offers only the compatibility feature level (measured on Mesa's llvmpipe).
  options.featureLevel =
      request.backend == WGPUBackendType_OpenGLES ? WGPUFeatureLevel_Compatibility : WGPUFeatureLevel_Core;
  options.powerPreference = request.power;
  options.backendType = request.backend;

  PendingResult<WGPUAdapter> pending;
  WGPURequestAdapterCallbackInfo callback{};
  callback.mode = WGPUCallbackMode_AllowProcessEvents;
  callback.callback = &onAdapter;
  callback.userdata1 = pending.userdata();
  [[maybe_unused]] const DriverAllocations driverAllocations;
  wgpuInstanceRequestAdapter(instance, &options, callback);
  return pending.wait(instance).value_or(nullptr);
}

// Fills in name, backend and type. A failed info query returns the default description. The name
// falls back to the description text when the device name is empty. The strings are copied into
// std::string before wgpuAdapterInfoFreeMembers frees them.
AdapterDescription describeAdapter(WGPUAdapter adapter) {
  WGPUAdapterInfo info{};
  AdapterDescription description;
  if (wgpuAdapterGetInfo(adapter, &info) != WGPUStatus_Success) {
    return description;
  }
  description.name = std::string(toStringView(info.device));
  if (description.name.empty()) {
    description.name = std::string(toStringView(info.description));
  }
  description.backend = info.backendType;
  description.type = info.adapterType;
  wgpuAdapterInfoFreeMembers(info);
  return description;
}

// Requests a device without labels, with loss silenced and uncaptured errors printed, and waits as
// requestAdapter does; null on failure.
WGPUDevice requestDevice(WGPUInstance instance, WGPUAdapter adapter) {
  WGPUDeviceDescriptor descriptor{};
  descriptor.label = kNullStringView;
  descriptor.defaultQueue.label = kNullStringView;
  descriptor.deviceLostCallbackInfo.mode = WGPUCallbackMode_AllowProcessEvents;
  descriptor.deviceLostCallbackInfo.callback = &ignoreDeviceLost;
  descriptor.uncapturedErrorCallbackInfo.callback = &printUncapturedError;

  PendingResult<WGPUDevice> pending;
  WGPURequestDeviceCallbackInfo callback{};
  callback.mode = WGPUCallbackMode_AllowProcessEvents;
  callback.callback = &onDevice;
  callback.userdata1 = pending.userdata();
  wgpuAdapterRequestDevice(adapter, &descriptor, callback);
  return pending.wait(instance).value_or(nullptr);
}

}  // namespace

// Produces "<name> (<backend>, <type>)" from the name helpers.
std::string describe(const AdapterDescription& adapter) {
  return adapter.name + " (" + backendName(adapter.backend) + ", " + adapterTypeName(adapter.type) + ")";
}

// Releases in the order frame, surface (unconfigured first if it was configured), queue, device,
// adapter. Each handle is checked for null, so this also works after a partial init.
WGPUContext::~WGPUContext() {
  releaseFrame();
  if (surface != nullptr) {
    if (surfaceConfigured) {
      wgpuSurfaceUnconfigure(surface);
    }
    wgpuSurfaceRelease(surface);
  }
  if (queue != nullptr) {
    wgpuQueueRelease(queue);
  }
  if (device != nullptr) {
    wgpuDeviceRelease(device);
  }
  if (adapter != nullptr) {
    wgpuAdapterRelease(adapter);
  }
  // Lets the implementation finish tearing the device down while the instance still exists.
  if (instance != nullptr) {
    instance->processEvents();
  }
}

// A null display or a zero window fails before anything is created. The device must come first,
// because createSurface queries capabilities against the chosen adapter. On a false return,
// handles made so far remain for the destructor.
bool WGPUContext::init(const NativeWindow& window, std::uint32_t width, std::uint32_t height, WGPUBackendType backend) {
  if (window.display == nullptr || window.window == 0) {
    return false;
  }
  if (!createDevice(backend)) {
    return false;
  }
  return createSurface(window) && resizeSwapChain(width, height);
}

bool WGPUContext::initOffscreen(WGPUBackendType backend) {
  return createDevice(backend);
}

bool WGPUContext::createDevice(WGPUBackendType backend) {
  assert(device == nullptr && "a context is initialised once");
  // kContextBackend stands for the backend stored in backendType.
  if (backend == kContextBackend) {
    backend = backendType;
  }
  instance = GPUInstance::get();
  // Without an instance the context stays without a device.
  if (instance == nullptr) {
    return false;
  }
  // One retry: a fresh display server once failed eglInitialize and never again.
  return tryCreateDevice(backend) || tryCreateDevice(backend);
}

// On failure the members are left as they were, because every adapter it obtained is released.
// That lets createDevice simply call it a second time.
bool WGPUContext::tryCreateDevice(WGPUBackendType backend) {
  // The standard request hands out one adapter per request, so the candidates are gathered by asking for
  // each power preference on the wanted backend and for the OpenGL ES fallback; the choice among them is
  // the pure rule of adapter_choice.h.
  std::vector<AdapterRequest> requests = {{backend, WGPUPowerPreference_HighPerformance},
                                          {backend, WGPUPowerPreference_LowPower}};
  // With OpenGL ES as the wanted backend, the two requests above already cover it. The list
  // therefore has two entries then, and three otherwise.
  if (backend != WGPUBackendType_OpenGLES) {
    requests.push_back({WGPUBackendType_OpenGLES, WGPUPowerPreference_Undefined});
  }

  const WGPUInstance handle = instance->getHandle();
  std::vector<WGPUAdapter> adapters;
  std::vector<AdapterDescription> descriptions;
  std::vector<AdapterRecord> records;
  for (const AdapterRequest& request : requests) {
    // Failed requests are skipped. Indexes into adapters, descriptions and records therefore match
    // each other, but not requests.
    if (WGPUAdapter candidate = requestAdapter(handle, request)) {
      adapters.push_back(candidate);
      descriptions.push_back(describeAdapter(candidate));
      records.push_back({descriptions.back().type, descriptions.back().backend});
    }
  }

  // The result indexes records, and through them adapters and descriptions.
  const std::optional<std::size_t> choice = chooseAdapter(records, backend, WGPUBackendType_OpenGLES);
  // Releases every adapter but the chosen one; with no choice, all of them.
  for (std::size_t i = 0; i < adapters.size(); ++i) {
    if (!choice || i != *choice) {
      wgpuAdapterRelease(adapters[i]);
    }
  }
  if (!choice) {
    return false;
  }

  WGPUAdapter chosen = adapters[*choice];
  WGPUDevice created = requestDevice(handle, chosen);
  // A device without a queue counts as a failure: both are released together with the chosen
  // adapter.
  WGPUQueue createdQueue = created != nullptr ? wgpuDeviceGetQueue(created) : nullptr;
  if (createdQueue == nullptr) {
    if (created != nullptr) {
      wgpuDeviceRelease(created);
    }
    wgpuAdapterRelease(chosen);
    return false;
  }
  // The members are set only once adapter, device and queue all exist.
  adapter = chosen;
  device = created;
  queue = createdQueue;
  adapterDescription = descriptions[*choice];
  wgpuDeviceSetLoggingCallback(device, libraryLog().callbackInfo());
  // The adapter line is printed only when libraryLog returns a summary for it.
  if (std::optional<std::string> summary = libraryLog().adapterSummary(describe(adapterDescription))) {
    std::cout << *summary << std::endl;
  }
  return true;
}

// Wraps the X display and window in an Xlib surface source chained to the descriptor. The adapter
// must already be set for the capabilities query. The format list is freed right after the choice;
// Undefined, which means no formats, fails. On failure a created surface stays in the member for
// the destructor.
bool WGPUContext::createSurface(const NativeWindow& window) {
  WGPUSurfaceSourceXlibWindow source{};
  source.chain.sType = WGPUSType_SurfaceSourceXlibWindow;
  source.display = window.display;
  source.window = window.window;
  WGPUSurfaceDescriptor descriptor{};
  descriptor.nextInChain = &source.chain;
  descriptor.label = kNullStringView;
  surface = wgpuInstanceCreateSurface(instance->getHandle(), &descriptor);
  if (surface == nullptr) {
    return false;
  }

  WGPUSurfaceCapabilities capabilities{};
  if (wgpuSurfaceGetCapabilities(surface, adapter, &capabilities) != WGPUStatus_Success) {
    return false;
  }
  swapChainFormat = chooseSurfaceFormat({capabilities.formats, capabilities.formatCount});
  wgpuSurfaceCapabilitiesFreeMembers(capabilities);
  return swapChainFormat != WGPUTextureFormat_Undefined;
}

// Rejects a zero size and any call before the surface and device exist. The held frame is released
// before reconfiguring. The surface is configured for render-attachment use with FIFO
// presentation.
bool WGPUContext::resizeSwapChain(std::uint32_t width, std::uint32_t height) {
  if (surface == nullptr || device == nullptr || width == 0 || height == 0) {
    return false;
  }
  releaseFrame();
  WGPUSurfaceConfiguration configuration{};
  configuration.device = device;
  configuration.format = swapChainFormat;
  configuration.usage = WGPUTextureUsage_RenderAttachment;
  configuration.width = width;
  configuration.height = height;
  configuration.alphaMode = WGPUCompositeAlphaMode_Auto;
  configuration.presentMode = WGPUPresentMode_Fifo;
  wgpuSurfaceConfigure(surface, &configuration);
  surfaceConfigured = true;
  return true;
}

void WGPUContext::processEvents() const {
  if (instance != nullptr) {
    instance->processEvents();
  }
}

// Drops any frame still held, then takes the surface's current texture. Only the Optimal and
// Suboptimal statuses count; a texture that comes with another status is released. The texture and
// its view are held until present, the next acquire or a resize. Returns null before the surface
// is configured or when no frame came.
WGPUTextureView WGPUContext::acquireFrameView() {
  releaseFrame();
  if (!surfaceConfigured) {
    return nullptr;
  }
  WGPUSurfaceTexture surfaceTexture{};
  wgpuSurfaceGetCurrentTexture(surface, &surfaceTexture);
  const bool success = surfaceTexture.status == WGPUSurfaceGetCurrentTextureStatus_SuccessOptimal ||
                       surfaceTexture.status == WGPUSurfaceGetCurrentTextureStatus_SuccessSuboptimal;
  if (!success || surfaceTexture.texture == nullptr) {
    if (surfaceTexture.texture != nullptr) {
      wgpuTextureRelease(surfaceTexture.texture);
    }
    return nullptr;
  }
  frameTexture = surfaceTexture.texture;
  frameView = wgpuTextureCreateView(frameTexture, nullptr);
  return frameView;
}

// Returns {0, 0, 1} while no frame is held, for example after present.
WGPUExtent3D WGPUContext::getFrameSize() const {
  if (frameTexture == nullptr) {
    return WGPUExtent3D{0, 0, 1};
  }
  return WGPUExtent3D{wgpuTextureGetWidth(frameTexture), wgpuTextureGetHeight(frameTexture), 1};
}

// Does nothing without an acquired frame. After presenting, it releases the texture and view, so
// the size reads zero until the next acquire.
void WGPUContext::present() {
  if (frameView == nullptr) {
    return;
  }
  wgpuSurfacePresent(surface);
  releaseFrame();
}

// Releases the view before the texture it was made from, and nulls both so a repeated call does
// nothing.
void WGPUContext::releaseFrame() {
  if (frameView != nullptr) {
    wgpuTextureViewRelease(frameView);
    frameView = nullptr;
  }
  if (frameTexture != nullptr) {
    wgpuTextureRelease(frameTexture);
    frameTexture = nullptr;
  }
}

// Returns null before init has obtained an instance.
WGPUInstance WGPUContext::getInstance() const {
  return instance != nullptr ? instance->getHandle() : nullptr;
}

}  // namespace norvale::webgpu
