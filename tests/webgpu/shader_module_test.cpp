// WGSL compilation reports on a real adapter: one "lineNum" line per message when compilation fails,
// no such line when it succeeds.
#include <gtest/gtest.h>

#include <string>

#include "pipeline/shader_module.h"
#include "support/gpu_context.h"

namespace norvale::webgpu {
namespace {

struct ShaderCase {
  const char* name;
  const char* source;
  const char* expectedLine;  // null: no compilation line printed
};

TEST(CreateShaderModule, PrintsOneLinePerMessageOnlyWhenCompilationFails) {
  WGPUContext* context = testing::gpuContext();
  ASSERT_GPU_CONTEXT(context);
  const ShaderCase cases[] = {
      {"unknown identifier at line 2, column 25",
       "@fragment fn main() -> @location(0) vec4f {\n return vec4f(1.0, 0.0, undefinedThing, 1.0);\n}\n",
       "lineNum: 2, linePos: 25, Error : unresolved value 'undefinedThing'\n"},
      {"valid shader", "@fragment fn main() -> @location(0) vec4f {\n  return vec4f(1.0, 0.0, 0.0, 1.0);\n}\n",
       nullptr},
  };
  for (const ShaderCase& row : cases) {
    SCOPED_TRACE(row.name);
    ::testing::internal::CaptureStdout();
    WGPUShaderModule module = createShaderModule(*context, row.source);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(module, nullptr);
    wgpuShaderModuleRelease(module);
    if (row.expectedLine == nullptr) {
      EXPECT_EQ(printed.find("lineNum: "), std::string::npos) << printed;
    } else {
      EXPECT_NE(printed.find(row.expectedLine), std::string::npos) << printed;
    }
  }
}

}  // namespace
}  // namespace norvale::webgpu
