#include "webgpu/gpu_instance.h"

namespace norvale::webgpu {

std::shared_ptr<GPUInstance> GPUInstance::get() {
  // Built once; later calls share it. A function-local static keeps construction lazy and thread-safe.
  static const std::shared_ptr<GPUInstance> instance = []() -> std::shared_ptr<GPUInstance> {
    WGPUInstance handle = wgpuCreateInstance(nullptr);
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
