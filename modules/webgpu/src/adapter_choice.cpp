/*
 * Picks one adapter from an enumerated list by adapter type and backend, and names backends and
 * adapter types for messages. chooseAdapter goes through the types in priority order (discrete,
 * integrated, CPU, unknown) and, within each type, through the list in order, skipping Null and
 * Undefined backends. The two-backend overload reruns the whole search with the fallback backend
 * only when the first search finds nothing.
 */
#include "webgpu/adapter_choice.h"

namespace norvale::webgpu {

namespace {

bool drawsSomething(WGPUBackendType backend) {
  return backend != WGPUBackendType_Null && backend != WGPUBackendType_Undefined;
}

}  // namespace

std::optional<std::size_t> chooseAdapter(std::span<const AdapterRecord> adapters, WGPUBackendType backend) {
  // A CPU adapter is accepted on any backend that draws, but other types must match the requested
  // backend. Example: with [OpenGLES CPU, Vulkan integrated] and Vulkan requested, index 1 wins
  // because integrated comes before CPU in this list.
  constexpr WGPUAdapterType priority[] = {WGPUAdapterType_DiscreteGPU, WGPUAdapterType_IntegratedGPU,
                                          WGPUAdapterType_CPU, WGPUAdapterType_Unknown};
  for (WGPUAdapterType type : priority) {
    for (std::size_t i = 0; i < adapters.size(); ++i) {
      const AdapterRecord& adapter = adapters[i];
      if (adapter.type != type || !drawsSomething(adapter.backend)) {
        continue;
      }
      if (type == WGPUAdapterType_CPU || adapter.backend == backend) {
        return i;
      }
    }
  }
  // Empty for an empty list or when no adapter matched.
  return std::nullopt;
}

std::optional<std::size_t> chooseAdapter(std::span<const AdapterRecord> adapters, WGPUBackendType backend,
                                         WGPUBackendType fallbackBackend) {
  if (auto choice = chooseAdapter(adapters, backend)) {
    return choice;
  }
  // The first search already takes a CPU adapter on any drawing backend, so this one only finds
  // something when no such CPU adapter exists but a GPU on fallbackBackend does.
  return chooseAdapter(adapters, fallbackBackend);
}

std::string backendName(WGPUBackendType backend) {
  switch (backend) {
    case WGPUBackendType_Undefined:
      return "Undefined";
    case WGPUBackendType_Null:
      return "Null";
    case WGPUBackendType_WebGPU:
      return "WebGPU";
    case WGPUBackendType_D3D11:
      return "D3D11";
    case WGPUBackendType_D3D12:
      return "D3D12";
    case WGPUBackendType_Metal:
      return "Metal";
    case WGPUBackendType_Vulkan:
      return "Vulkan";
    case WGPUBackendType_OpenGL:
      return "OpenGL";
    case WGPUBackendType_OpenGLES:
      return "OpenGLES";
    default:
      // Values outside the known set are named by their number rather than dropped.
      return "backend " + std::to_string(static_cast<unsigned>(backend));
  }
}

std::string adapterTypeName(WGPUAdapterType type) {
  switch (type) {
    case WGPUAdapterType_DiscreteGPU:
      return "discrete GPU";
    case WGPUAdapterType_IntegratedGPU:
      return "integrated GPU";
    case WGPUAdapterType_CPU:
      return "CPU";
    case WGPUAdapterType_Unknown:
      return "unknown";
    default:
      return "adapter type " + std::to_string(static_cast<unsigned>(type));
  }
}

}  // namespace norvale::webgpu
