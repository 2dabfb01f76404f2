// The context on a real adapter: what an offscreen context offers, refusals without a window, and the
// printing of validation errors.
#include <gtest/gtest.h>

#include <string>

#include "support/gpu_context.h"
#include "webgpu/wgpu_context.h"

namespace norvale::webgpu {
namespace {

TEST(WGPUContext, OffscreenRunsOnADrawingAdapterAndHasNoFrames) {
  WGPUContext* context = testing::gpuContext();
  ASSERT_GPU_CONTEXT(context);
  const AdapterDescription& adapter = context->getAdapterDescription();
  EXPECT_NE(adapter.backend, WGPUBackendType_Null);
  EXPECT_NE(adapter.backend, WGPUBackendType_Undefined);
  EXPECT_NE(context->getDevice(), nullptr);
  EXPECT_NE(context->getQueue(), nullptr);
  // The frame loop's calls are harmless without a surface.
  EXPECT_EQ(context->getSurface(), nullptr);
  EXPECT_EQ(context->acquireFrameView(), nullptr);
  EXPECT_FALSE(context->resizeSwapChain(800, 600));
  context->present();
}

TEST(WGPUContext, InitWithoutAWindowFailsSilently) {
  struct Case {
    const char* name;
    NativeWindow window;
  };
  static int fakeDisplay = 0;
  const Case cases[] = {{"no display", {nullptr, 42}}, {"no window", {&fakeDisplay, 0}}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    WGPUContext context;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(context.init(row.window, 800, 600));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(context.getDevice(), nullptr);
  }
}

TEST(WGPUContext, ValidationErrorsArePrintedAsLines) {
  WGPUContext* context = testing::gpuContext();
  ASSERT_GPU_CONTEXT(context);
  // Map-read buffers may only be copy destinations: asking for vertex usage too is invalid.
  WGPUBufferDescriptor invalid{};
  invalid.label = kNullStringView;
  invalid.usage = WGPUBufferUsage_MapRead | WGPUBufferUsage_Vertex;
  invalid.size = 16;
  ::testing::internal::CaptureStdout();
  WGPUBuffer buffer = wgpuDeviceCreateBuffer(context->getDevice(), &invalid);
  context->processEvents();
  const std::string printed = ::testing::internal::GetCapturedStdout();
  if (buffer != nullptr) {
    wgpuBufferRelease(buffer);
  }
  EXPECT_NE(printed.find("MapRead"), std::string::npos) << printed;
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.back(), '\n');
}

}  // namespace
}  // namespace norvale::webgpu
