// The library's messages on the console: errors printed without the library's source locations, backend
// probes summed up in one line naming the adapter chosen, the rest dropped.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "webgpu/library_log.h"

namespace norvale::webgpu {
namespace {

// A warning in the library's layout: the message, a "While initializing adapter (backend=…)" line
// naming the backend, then an indented "at" line with a source location.
constexpr const char* kVulkanProbe =
    "Vulkan shaderUniform*ArrayDynamicIndexing required.\n"
    " - While initializing adapter (backend=BackendType::Vulkan)\n"
    "    at InitializeImpl (/__w/dawn/dawn/src/dawn/native/vulkan/PhysicalDeviceVk.cpp:211)\n";
// The adapter name passed to adapterSummary, which appears after "using" at the end of the
// summary.
constexpr const char* kChosen = "llvmpipe (LLVM 15.0.6, 256 bits) (OpenGLES, unknown)";

struct Message {
  WGPULoggingType type;
  const char* text;
};

struct LogCase {
  const char* name;
  std::vector<Message> messages;
  std::vector<std::string> printed;
  std::optional<std::string> summary;
};

TEST(LibraryLog, PrintsErrorsSumsUpProbesAndDropsTheRest) {
  const std::string vulkanClause = "Vulkan is not usable here (Vulkan shaderUniform*ArrayDynamicIndexing required.); ";
  // A message about initializing an adapter goes only into the summary, whether it is a warning or
  // an error, and a repeated one appears once. Other errors are printed without their "at" lines.
  // Remaining warnings, information and verbose chatter are printed nowhere.
  const LogCase cases[] = {
      {"nothing said", {}, {}, std::nullopt},
      {"a rejected backend",
       {{WGPULoggingType_Warning, kVulkanProbe}},
       {},
       "WebGPU: " + vulkanClause + "using " + kChosen},
      {"the same rejection twice (two adapter requests)",
       {{WGPULoggingType_Warning, kVulkanProbe}, {WGPULoggingType_Warning, kVulkanProbe}},
       {},
       "WebGPU: " + vulkanClause + "using " + kChosen},
      {"two backends rejected",
       {{WGPULoggingType_Warning, kVulkanProbe},
        {WGPULoggingType_Error, "No EGL display.\n - While initializing adapter (backend=BackendType::OpenGLES)\n"}},
       {},
       "WebGPU: " + vulkanClause + "OpenGLES is not usable here (No EGL display.); using " + kChosen},
      {"an error, without source locations",
       {{WGPULoggingType_Error, "Device lost.\n - While calling Submit\n    at Submit (/__w/dawn/Queue.cpp:12)\n"}},
       {"Device lost.\n - While calling Submit"},
       std::nullopt},
      {"warnings, information and chatter",
       {{WGPULoggingType_Warning, "Shader module compiled with a deprecated attribute."},
        {WGPULoggingType_Info, "Using adapter llvmpipe."},
        {WGPULoggingType_Verbose, "Tick."}},
       {},
       std::nullopt},
  };
  for (const LogCase& row : cases) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> printed;
    // The sink collects each printed line so the list can be compared with row.printed.
    LibraryLog log([&](std::string_view line) { printed.emplace_back(line); });
    for (const Message& message : row.messages) {
      log.receive(message.type, message.text);
    }
    EXPECT_EQ(printed, row.printed);
    // A summary exists only when an adapter probe was received; otherwise the result is nullopt.
    EXPECT_EQ(log.adapterSummary(kChosen), row.summary);
    // Summed up once: a later context starts afresh.
    EXPECT_EQ(log.adapterSummary(kChosen), std::nullopt);
  }
}

}  // namespace
}  // namespace norvale::webgpu
