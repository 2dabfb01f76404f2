// The adapter rule over made-up adapter lists, and the surface-format rule over made-up offers.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "webgpu/adapter_choice.h"
#include "webgpu/surface_format.h"

namespace norvale::webgpu {
namespace {

// Short aliases for WebGPU enum values keep the case tables readable.
constexpr auto Discrete = WGPUAdapterType_DiscreteGPU;
constexpr auto Integrated = WGPUAdapterType_IntegratedGPU;
constexpr auto Cpu = WGPUAdapterType_CPU;
constexpr auto Unknown = WGPUAdapterType_Unknown;
constexpr auto Vulkan = WGPUBackendType_Vulkan;
constexpr auto Gles = WGPUBackendType_OpenGLES;
constexpr auto D3D12 = WGPUBackendType_D3D12;
constexpr auto Null = WGPUBackendType_Null;

// expected is the index of the adapter that must be chosen, or nullopt when none may be taken.
struct ChoiceCase {
  const char* name;
  std::vector<AdapterRecord> adapters;
  std::optional<std::size_t> expected;
};

// With Vulkan as the backend, the rows require this order: a discrete GPU of the backend, then an
// integrated one, then a CPU adapter of any backend except Null, and last an unknown type of the
// backend. Ties go to the first adapter in the list.
TEST(ChooseAdapter, PrefersTheBackendsGpusThenCpuAndNeverNull) {
  const ChoiceCase cases[] = {
      {"integrated of the backend beats a CPU of another", {{Cpu, D3D12}, {Integrated, Vulkan}}, 1},
      {"lone CPU adapter taken whatever its backend", {{Cpu, D3D12}}, 0},
      {"discrete beats integrated", {{Integrated, Vulkan}, {Discrete, Vulkan}}, 1},
      {"discrete of another backend is not taken over a CPU", {{Discrete, D3D12}, {Cpu, Vulkan}}, 1},
      {"first of a type in list order", {{Integrated, Vulkan}, {Integrated, Vulkan}}, 0},
      {"Null adapter never taken", {{Cpu, Null}}, std::nullopt},
      {"Null skipped for the next CPU", {{Cpu, Null}, {Cpu, Gles}}, 1},
      {"Null discrete never taken", {{Discrete, Null}}, std::nullopt},
      {"unknown type of the backend taken last", {{Unknown, Vulkan}, {Cpu, Gles}}, 1},
      {"unknown type of another backend not taken", {{Unknown, Gles}}, std::nullopt},
      {"empty list", {}, std::nullopt},
  };
  // SCOPED_TRACE attaches the row's name to any failure, so the failing case can be identified.
  for (const ChoiceCase& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(chooseAdapter(row.adapters, Vulkan), row.expected);
  }
}

// These rows pass OpenGL ES as a second backend. It is consulted only when the full search on
// Vulkan, including CPU adapters of any backend, finds nothing.
TEST(ChooseAdapter, FallsBackToTheSecondBackendOnlyWhenTheFirstFindsNothing) {
  const ChoiceCase cases[] = {
      // Mesa's llvmpipe through OpenGL ES reports an unknown adapter type.
      {"llvmpipe through OpenGL ES after Vulkan found nothing", {{Unknown, Gles}}, 0},
      {"OpenGL ES GPU when Vulkan offers only Null", {{Cpu, Null}, {Integrated, Gles}}, 1},
      {"Vulkan GPU keeps priority over an OpenGL ES one", {{Discrete, Gles}, {Integrated, Vulkan}}, 1},
      {"a CPU adapter is found before falling back", {{Discrete, Gles}, {Cpu, Vulkan}}, 1},
      {"Null is not taken by the fallback either", {{Unknown, Null}, {Cpu, Null}}, std::nullopt},
  };
  for (const ChoiceCase& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(chooseAdapter(row.adapters, Vulkan, Gles), row.expected);
  }
}

// expected is Undefined when nothing is offered.
struct FormatCase {
  const char* name;
  std::vector<WGPUTextureFormat> offered;
  WGPUTextureFormat expected;
};

// The rows require BGRA8Unorm wherever it appears, otherwise the first non-sRGB format. An sRGB
// format is returned only when nothing else is offered, and an empty list gives Undefined.
TEST(ChooseSurfaceFormat, BgraWhenOfferedElseFirstNonSrgb) {
  const FormatCase cases[] = {
      {"llvmpipe offers RGBA only",
       {WGPUTextureFormat_RGBA8Unorm, WGPUTextureFormat_RGBA8UnormSrgb},
       WGPUTextureFormat_RGBA8Unorm},
      {"sRGB listed first is skipped",
       {WGPUTextureFormat_RGBA8UnormSrgb, WGPUTextureFormat_RGBA8Unorm},
       WGPUTextureFormat_RGBA8Unorm},
      {"BGRA preferred wherever it is listed",
       {WGPUTextureFormat_RGBA8Unorm, WGPUTextureFormat_BGRA8Unorm},
       WGPUTextureFormat_BGRA8Unorm},
      {"only sRGB offered", {WGPUTextureFormat_BGRA8UnormSrgb}, WGPUTextureFormat_BGRA8UnormSrgb},
      {"nothing offered", {}, WGPUTextureFormat_Undefined},
  };
  for (const FormatCase& row : cases) {
    SCOPED_TRACE(row.name);
    // Each row is checked on its own, so one failing row does not hide the others.
    EXPECT_EQ(chooseSurfaceFormat(row.offered), row.expected);
  }
}

}  // namespace
}  // namespace norvale::webgpu
