/*
 * Creates one offscreen WebGPU context on the first call and hands every caller that same pointer,
 * printing the adapter once; if none is usable it prints so and returns null thereafter.
 */
#include "support/gpu_context.h"

#include <iostream>
#include <memory>

namespace norvale::webgpu::testing {

WGPUContext* gpuContext() {
  static const std::unique_ptr<WGPUContext> context = [] {
    auto created = std::make_unique<WGPUContext>();
    if (!created->initOffscreen()) {
      std::cout << "WebGPU adapter: none usable" << std::endl;
      return std::unique_ptr<WGPUContext>();
    }
    std::cout << "WebGPU adapter: " << describe(created->getAdapterDescription()) << std::endl;
    return created;
  }();
  return context.get();
}

}  // namespace norvale::webgpu::testing
