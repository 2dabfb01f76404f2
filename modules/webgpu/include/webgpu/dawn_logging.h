// The WebGPU binary's logging interface: the records and entry point through which the library hands its
// own messages (adapter probes, warnings, internal errors) to the program instead of writing them to
// standard error itself.
//
// Not part of the standard C API. The instance-level callback travels in Dawn's own instance descriptor,
// a C++ record of the library chained to the instance descriptor; its layout below was read from this
// binary (the constructor of dawn::native::DawnInstanceDescriptor stores the sType 0x50006 and zeroes the
// fields at the offsets given, and instance creation copies the callback record from offset 0x28).
#pragma once

#include <cstddef>
#include <cstdint>

#include "webgpu/webgpu_api.h"

enum WGPULoggingType : std::uint32_t {
  WGPULoggingType_Verbose = 1,
  WGPULoggingType_Info = 2,
  WGPULoggingType_Warning = 3,
  WGPULoggingType_Error = 4,
  WGPULoggingType_Force32 = 0x7FFFFFFF
};

using WGPULoggingCallback = void (*)(WGPULoggingType type, WGPUStringView message, void* userdata1, void* userdata2);

struct WGPULoggingCallbackInfo {
  const WGPUChainedStruct* nextInChain;
  WGPULoggingCallback callback;
  void* userdata1;
  void* userdata2;
};

inline constexpr WGPUSType WGPUSType_DawnInstanceDescriptor = static_cast<WGPUSType>(0x50006);

// Dawn's instance descriptor extension. Its first fields pack into the chain record's tail padding, as the
// library's C++ record does.
struct WGPUDawnInstanceDescriptor {
  const WGPUChainedStruct* next = nullptr;
  WGPUSType sType = WGPUSType_DawnInstanceDescriptor;
  std::uint32_t additionalRuntimeSearchPathsCount = 0;
  const char* const* additionalRuntimeSearchPaths = nullptr;
  void* platform = nullptr;
  std::uint32_t backendValidationLevel = 2;  // disabled
  bool beginCaptureOnStartup = false;
  WGPULoggingCallbackInfo loggingCallbackInfo{};
};
static_assert(offsetof(WGPUDawnInstanceDescriptor, additionalRuntimeSearchPathsCount) == 0x0c);
static_assert(offsetof(WGPUDawnInstanceDescriptor, backendValidationLevel) == 0x20);
static_assert(offsetof(WGPUDawnInstanceDescriptor, loggingCallbackInfo) == 0x28);
static_assert(sizeof(WGPUDawnInstanceDescriptor) == 0x48);

// The instance descriptor with nothing but the chain: the remaining fields of every revision of the record
// mean "defaults" when zero.
struct WGPUInstanceDescriptorHead {
  const WGPUChainedStruct* nextInChain = nullptr;
  std::uint64_t zeroed[6] = {};
};

extern "C" {

// Messages of one device (after it exists); the instance's callback receives those of adapter discovery.
void wgpuDeviceSetLoggingCallback(WGPUDevice device, WGPULoggingCallbackInfo callbackInfo);

}  // extern "C"
