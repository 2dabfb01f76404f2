// What the WebGPU library says, sorted for the console: the program prints its own lines on standard
// output, so the library's messages come through here instead of going to standard error unasked.
//
//   LibraryLog log([](std::string_view line) { std::cout << line << std::endl; });
//   log.receive(type, message);                        // from the library's logging callbacks
//   if (auto line = log.adapterSummary("llvmpipe ...")) std::cout << *line << std::endl;
//
// Errors are printed at once, without the library's source locations. Messages of adapter discovery that
// say a backend cannot be used on this machine (the next one is tried) are kept and summed up in one line
// once the adapter is chosen. Everything else (information, warnings) is dropped.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "webgpu/dawn_logging.h"

namespace norvale::webgpu {

class LibraryLog {
 public:
  using Print = std::function<void(std::string_view line)>;

  explicit LibraryLog(Print print);

  // One message of the library. Thread-safe: the library may call from any thread.
  void receive(WGPULoggingType type, std::string_view message);

  // After adapter discovery: "WebGPU: <backend> is not usable here (<reason>); using <chosen>", one
  // clause per backend given up, or nothing when none was. Forgets those messages.
  std::optional<std::string> adapterSummary(std::string_view chosen);

  // The library's callback record for this log (instance and device callbacks alike).
  WGPULoggingCallbackInfo callbackInfo();

 private:
  struct Rejection {
    std::string backend;
    std::string reason;
  };

  std::mutex mutex;
  Print print;
  std::vector<Rejection> rejections;
};

// The process's log, printing on standard output; the GPU instance and every device report to it.
LibraryLog& libraryLog();

}  // namespace norvale::webgpu
