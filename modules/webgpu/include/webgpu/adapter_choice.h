// Which adapter the context takes, decided over plain (type, backend) records so that the rule can be
// checked with made-up adapter lists, without a GPU.
//
//   std::optional<std::size_t> pick = chooseAdapter(records, WGPUBackendType_Vulkan, WGPUBackendType_OpenGLES);
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "webgpu/webgpu_api.h"

namespace norvale::webgpu {

// What the choice needs to know of one adapter.
struct AdapterRecord {
  WGPUAdapterType type = WGPUAdapterType_Unknown;
  WGPUBackendType backend = WGPUBackendType_Undefined;
};

// The first adapter, in list order, of the first type in the order discrete GPU, integrated GPU, CPU,
// unknown that has one: a CPU adapter may run on any backend, the others must run on `backend`. (The
// OpenGL ES backend reports most adapters, Mesa's llvmpipe included, as of unknown type.) An adapter of the
// Null backend (which draws nothing) or of no backend is never taken. Returns the index into `adapters`.
std::optional<std::size_t> chooseAdapter(std::span<const AdapterRecord> adapters, WGPUBackendType backend);

// As above for `backend`; when nothing matches, the same rule for `fallbackBackend` (a machine whose GPU is
// reachable only through OpenGL ES still uses its GPU).
std::optional<std::size_t> chooseAdapter(std::span<const AdapterRecord> adapters, WGPUBackendType backend,
                                         WGPUBackendType fallbackBackend);

// Display names, for diagnostics: "Vulkan", "OpenGLES", "CPU", "discrete GPU", ...
std::string backendName(WGPUBackendType backend);
std::string adapterTypeName(WGPUAdapterType type);

}  // namespace norvale::webgpu
