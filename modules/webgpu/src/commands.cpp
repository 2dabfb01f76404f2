/*
 * Creates command encoders on the context's device and submits them on its queue. submit takes
 * over the encoder, releasing it and the finished command buffer once they are queued.
 * submitChecked also wraps the submission in a validation error scope and blocks until that scope
 * has been read back.
 */
#include "webgpu/commands.h"

#include <iostream>
#include <string>

#include "pending_result.h"
#include "webgpu/string_view.h"
#include "webgpu/wgpu_context.h"

namespace norvale::webgpu {

WGPUCommandEncoder createCommandEncoder(const WGPUContext& context) {
  return wgpuDeviceCreateCommandEncoder(context.getDevice(), nullptr);
}

void submit(const WGPUContext& context, WGPUCommandEncoder encoder) {
  WGPUCommandBuffer commands = wgpuCommandEncoderFinish(encoder, nullptr);
  // The encoder is released here, so callers must not use it after submit.
  wgpuCommandEncoderRelease(encoder);
  wgpuQueueSubmit(context.getQueue(), 1, &commands);
  wgpuCommandBufferRelease(commands);
}

namespace {

using detail::PendingResult;

// The scope's error message; empty when the commands were valid.
void onScopePopped(WGPUPopErrorScopeStatus status, WGPUErrorType type, WGPUStringView message, void* userdata, void*) {
  // A scope that could not be popped counts as a failure, the same as a reported error.
  const bool failed = status != WGPUPopErrorScopeStatus_Success || type != WGPUErrorType_NoError;
  std::string text(toStringView(message));
  if (failed && text.empty()) {
    text = "the error scope could not be read";
  }
  // An empty string stands for success, so a failure always carries non-empty text.
  PendingResult<std::string>::complete(userdata, failed ? text : std::string());
}

}  // namespace

bool submitChecked(const WGPUContext& context, WGPUCommandEncoder encoder) {
  // The scope is pushed before the submission so that validation errors from finishing and
  // submitting fall inside it.
  wgpuDevicePushErrorScope(context.getDevice(), WGPUErrorFilter_Validation);
  submit(context, encoder);

  PendingResult<std::string> pending;
  WGPUPopErrorScopeCallbackInfo callback{};
  callback.mode = WGPUCallbackMode_AllowProcessEvents;
  callback.callback = &onScopePopped;
  callback.userdata1 = pending.userdata();
  wgpuDevicePopErrorScope(context.getDevice(), callback);
  const std::optional<std::string> error = pending.wait(context.getInstance());
  // An empty optional means the callback did not run within the time limit. This is returned as a
  // failure without printing anything.
  if (!error) {
    return false;
  }
  if (!error->empty()) {
    std::cout << *error << std::endl;
    return false;
  }
  return true;
}

}  // namespace norvale::webgpu
