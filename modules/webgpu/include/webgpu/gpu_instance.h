// The process-wide WebGPU instance: one per process, shared by every context so that it outlives them.
//
//   auto instance = norvale::webgpu::GPUInstance::get();   // created on first use
//   instance->processEvents();                              // deliver pending callbacks
//
// A context keeps a shared handle to the instance, so however static objects are ordered at exit, the
// instance is released only after the last context has released its device.
#pragma once

#include <memory>

#include "webgpu/webgpu_api.h"

namespace norvale::webgpu {

class GPUInstance {
 public:
  // The process's instance, created on the first call. Returns null only if the implementation could not
  // create an instance at all.
  static std::shared_ptr<GPUInstance> get();

  ~GPUInstance();
  GPUInstance(const GPUInstance&) = delete;
  GPUInstance& operator=(const GPUInstance&) = delete;

  WGPUInstance getHandle() const { return handle; }

  // Delivers the callbacks of finished operations (adapter and device requests, buffer maps, work-done
  // notices, compilation information) on the calling thread.
  void processEvents() const;

 private:
  explicit GPUInstance(WGPUInstance handle) : handle(handle) {}

  WGPUInstance handle;
};

}  // namespace norvale::webgpu
