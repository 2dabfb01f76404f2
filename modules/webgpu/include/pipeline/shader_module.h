// Creation of WGSL shader modules that report compilation errors on standard output.
#pragma once

#include <string_view>

#include "webgpu/webgpu_api.h"

namespace norvale::webgpu {

class WGPUContext;

// Creates a shader module from WGSL source and waits for its compilation information. When any message is
// an error, prints one line per message:
//   lineNum: 2, linePos: 25, Error : unresolved value 'undefinedThing'
// The module is returned even then (as an invalid module that later pipeline creation reports); the caller
// releases it (PipelineBuilder::build does).
WGPUShaderModule createShaderModule(const WGPUContext& context, std::string_view wgsl);

}  // namespace norvale::webgpu
