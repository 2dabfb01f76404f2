/*
 * Compiles WGSL source into a shader module and prints the compiler's error messages before
 * returning. createShaderModule chains the WGSL source record onto the module descriptor. It then
 * requests compilation info and blocks on a PendingResult until onCompilationInfo completes it
 * with a report string. The report stays empty unless at least one message is an error; in that
 * case every message, warnings included, is written with its line and position.
 */
#include "pipeline/shader_module.h"

#include <iostream>
#include <sstream>
#include <string>

#include "pending_result.h"
#include "webgpu/string_view.h"
#include "webgpu/wgpu_context.h"

namespace norvale::webgpu {

namespace {

using detail::PendingResult;

// The callback's compilation information lives only during the callback, so the lines are composed there.
void onCompilationInfo(WGPUCompilationInfoRequestStatus status, const WGPUCompilationInfo* info, void* userdata,
                       void*) {
  // The report stays empty when the request fails, when info is null or when no message is an
  // error, and the caller prints nothing then.
  std::string report;
  if (status == WGPUCompilationInfoRequestStatus_Success && info != nullptr) {
    bool failed = false;
    for (std::size_t i = 0; i < info->messageCount; ++i) {
      failed = failed || info->messages[i].type == WGPUCompilationMessageType_Error;
    }
    if (failed) {
      std::ostringstream lines;
      for (std::size_t i = 0; i < info->messageCount; ++i) {
        const WGPUCompilationMessage& message = info->messages[i];
        lines << "lineNum: " << message.lineNum << ", linePos: " << message.linePos
              << ", Error : " << toStringView(message.message) << '\n';
      }
      report = lines.str();
    }
  }
  PendingResult<std::string>::complete(userdata, std::move(report));
}

}  // namespace

WGPUShaderModule createShaderModule(const WGPUContext& context, std::string_view wgsl) {
  WGPUShaderSourceWGSL source{};
  source.chain.sType = WGPUSType_ShaderSourceWGSL;
  source.code = toWGPUStringView(wgsl);
  WGPUShaderModuleDescriptor descriptor{};
  descriptor.nextInChain = &source.chain;
  descriptor.label = kNullStringView;
  // The module is counted before the null check, so failed creations are counted too.
  WGPUShaderModule module = wgpuDeviceCreateShaderModule(context.getDevice(), &descriptor);
  context.countShaderModule();
  if (module == nullptr) {
    return nullptr;
  }

  // Waiting here keeps the report next to the shader that caused it instead of some frames later.
  PendingResult<std::string> pending;
  WGPUCompilationInfoCallbackInfo callback{};
  // In AllowProcessEvents mode the callback runs only while events on the instance are processed,
  // which is why the wait below is handed the instance.
  callback.mode = WGPUCallbackMode_AllowProcessEvents;
  callback.callback = &onCompilationInfo;
  callback.userdata1 = pending.userdata();
  wgpuShaderModuleGetCompilationInfo(module, callback);
  // An empty optional or an empty report prints nothing; the module is returned either way, even
  // when compilation reported errors.
  if (std::optional<std::string> report = pending.wait(context.getInstance()); report && !report->empty()) {
    std::cout << *report << std::flush;
  }
  return module;
}

}  // namespace norvale::webgpu
