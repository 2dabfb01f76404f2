// The offscreen context the GPU tests share: one device per test program, since creating one costs
// seconds on a software adapter.
#pragma once

#include "webgpu/wgpu_context.h"

namespace norvale::webgpu::testing {

// The shared context, initialised offscreen on first use (printing the adapter it runs on), or null when
// no usable adapter exists; tests then fail rather than skip, because a machine without one cannot check
// the program's drawing at all.
WGPUContext* gpuContext();

}  // namespace norvale::webgpu::testing

// Fails the current test when there is no usable adapter.
#define ASSERT_GPU_CONTEXT(context)                                                                    \
  ASSERT_NE((context), nullptr) << "no usable WebGPU adapter (a Null adapter is never accepted); run " \
                                   "with EGL_PLATFORM=surfaceless and DISPLAY unset"
