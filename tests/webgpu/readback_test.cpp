// The blocking read-back helpers on a real adapter: the work-done wait, and map failures reported as
// failures rather than as data.
#include <gtest/gtest.h>

#include <vector>

#include "buffer/buffer.h"
#include "support/gpu_context.h"
#include "webgpu/readback.h"

namespace norvale::webgpu {
namespace {

TEST(Readback, WorkDoneWaitReportsSuccess) {
  WGPUContext* context = testing::gpuContext();
  ASSERT_GPU_CONTEXT(context);
  Buffer buffer(context->getDevice(), WGPUBufferUsage_CopyDst | WGPUBufferUsage_CopySrc, 4, 1, sizeof(float));
  buffer.write(context->getQueue(), std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f});
  EXPECT_EQ(waitForSubmittedWork(*context), WGPUQueueWorkDoneStatus_Success);
  buffer.destroy();
}

TEST(Readback, MappingSucceedsOnlyForMapReadBuffers) {
  WGPUContext* context = testing::gpuContext();
  ASSERT_GPU_CONTEXT(context);
  struct Case {
    const char* name;
    WGPUBufferUsage usage;
    bool succeeds;
  };
  const Case cases[] = {{"map-read buffer", WGPUBufferUsage_MapRead | WGPUBufferUsage_CopyDst, true},
                        {"vertex buffer", WGPUBufferUsage_Vertex | WGPUBufferUsage_CopyDst, false}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Buffer buffer(context->getDevice(), row.usage, 4, 1, sizeof(float));
    ::testing::internal::CaptureStdout();  // the failing map is also reported as a validation error
    const std::optional<WGPUMapAsyncStatus> status = mapForReading(*context, buffer.getHandle(), 0, buffer.getSize());
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status == WGPUMapAsyncStatus_Success, row.succeeds) << "status " << *status;
    if (*status == WGPUMapAsyncStatus_Success) {
      wgpuBufferUnmap(buffer.getHandle());
    }
    buffer.destroy();
  }
}

TEST(Readback, BufferThatCannotBeCopiedFromYieldsNoBytes) {
  WGPUContext* context = testing::gpuContext();
  ASSERT_GPU_CONTEXT(context);
  // Without copy-source usage the copy into the read-back buffer is invalid.
  Buffer buffer(context->getDevice(), WGPUBufferUsage_Vertex | WGPUBufferUsage_CopyDst, 4, 1, sizeof(float));
  ::testing::internal::CaptureStdout();
  const std::optional<std::vector<std::uint8_t>> bytes = readBuffer(*context, buffer.getHandle(), 0, buffer.getSize());
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_FALSE(bytes.has_value());
  EXPECT_FALSE(printed.empty()) << "the invalid copy is reported";
  buffer.destroy();
}

}  // namespace
}  // namespace norvale::webgpu
