#include "webgpu/gpu_instance.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "webgpu/dawn_logging.h"
#include "webgpu/library_log.h"

namespace norvale::webgpu {

namespace {

// Mesa's Vulkan device-select layer asks a Wayland compositor for the default GPU, and without a runtime
// directory (XDG_RUNTIME_DIR, missing in plain X or headless sessions) libwayland prints an error on each
// adapter discovery. The choice of adapter here does not rest on that layer's ordering, so the layer is
// turned off by its own switch when it cannot work anyway; a value the user set is kept.
void quietDeviceSelectLayerWithoutRuntimeDirectory() {
  const char* runtimeDirectory = std::getenv("XDG_RUNTIME_DIR");
  std::error_code error;
  if (runtimeDirectory == nullptr || !std::filesystem::is_directory(runtimeDirectory, error)) {
    setenv("NODEVICE_SELECT", "1", /*overwrite=*/0);
  }
}

}  // namespace

std::shared_ptr<GPUInstance> GPUInstance::get() {
  // Built once; later calls share it. A function-local static keeps construction lazy and thread-safe.
  static const std::shared_ptr<GPUInstance> instance = []() -> std::shared_ptr<GPUInstance> {
    quietDeviceSelectLayerWithoutRuntimeDirectory();
    // The library's own messages go through the program's log rather than to standard error.
    WGPUDawnInstanceDescriptor logging;
    logging.loggingCallbackInfo = libraryLog().callbackInfo();
    WGPUInstanceDescriptorHead descriptor;
    descriptor.nextInChain = reinterpret_cast<const WGPUChainedStruct*>(&logging);
    WGPUInstance handle = wgpuCreateInstance(reinterpret_cast<const WGPUInstanceDescriptor*>(&descriptor));
    if (handle == nullptr) {
      return nullptr;
    }
    return std::shared_ptr<GPUInstance>(new GPUInstance(handle));
  }();
  return instance;
}

GPUInstance::~GPUInstance() {
  wgpuInstanceRelease(handle);
}

void GPUInstance::processEvents() const {
  wgpuInstanceProcessEvents(handle);
}

}  // namespace norvale::webgpu
