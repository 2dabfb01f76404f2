// A scope that hides from the leak checker of the address-sanitizer build what the GPU drivers allocate
// while the WebGPU library enumerates adapters. Mesa's Vulkan driver, loaded only for that enumeration,
// allocates memory it never frees and is unloaded again, so the checker reports the memory with a stack it
// cannot even name, as if it were ours. Only allocations of the enumerating thread inside the scope are
// hidden; in every other build the scope does nothing.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace norvale::webgpu {

class DriverAllocations {
 public:
#if defined(__SANITIZE_ADDRESS__)
  DriverAllocations() {
    __lsan_disable();
  }
  ~DriverAllocations() {
    __lsan_enable();
  }
#else
  DriverAllocations() = default;
#endif
  DriverAllocations(const DriverAllocations&) = delete;
  DriverAllocations& operator=(const DriverAllocations&) = delete;
};

}  // namespace norvale::webgpu
