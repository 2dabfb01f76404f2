/*
 * Receives the WebGPU library's log messages and sorts them. Failures to initialise an adapter are
 * collected once per backend and reason, to be reported in a single summary line. Other error
 * messages are printed with their source-location lines removed. A mutex makes receive and
 * adapterSummary exclusive, and adapterSummary empties the collected list each time it reports.
 */
#include "webgpu/library_log.h"

#include <algorithm>
#include <iostream>
#include <sstream>

#include "webgpu/string_view.h"

namespace norvale::webgpu {

namespace {

// What adapter discovery appends to a reason when a backend's adapter cannot be initialised.
constexpr std::string_view kProbeContext = "While initializing adapter";
constexpr std::string_view kBackendPrefix = "backend=BackendType::";

std::string_view firstLine(std::string_view text) {
  // Without a newline, find returns npos and the whole text is kept.
  return text.substr(0, text.find('\n'));
}

// The library names the source file of its build machine on lines "    at Function (/path:line)"; they
// mean nothing to a user.
bool isSourceLocation(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  // Indentation before "at " is required, so an unindented line that starts with "at " is kept.
  return start != std::string_view::npos && start > 0 && line.substr(start).starts_with("at ");
}

std::string withoutSourceLocations(std::string_view message) {
  std::string kept;
  std::istringstream lines{std::string(message)};
  std::string line;
  while (std::getline(lines, line)) {
    // Blank lines are dropped too, and the remaining lines are joined by single newlines with none
    // at the end.
    if (!isSourceLocation(line) && !line.empty()) {
      kept += kept.empty() ? line : "\n" + line;
    }
  }
  return kept;
}

std::string backendOf(std::string_view message) {
  // Takes the name after the prefix up to ')', a newline, a space or a comma, e.g.
  // "backend=BackendType::Vulkan)" gives "Vulkan".
  const std::size_t at = message.find(kBackendPrefix);
  if (at == std::string_view::npos) {
    return "a backend";
  }
  const std::string_view rest = message.substr(at + kBackendPrefix.size());
  return std::string(rest.substr(0, rest.find_first_of(")\n ,")));
}

void onLibraryMessage(WGPULoggingType type, WGPUStringView message, void* userdata, void*) {
  static_cast<LibraryLog*>(userdata)->receive(type, toStringView(message));
}

}  // namespace

LibraryLog::LibraryLog(Print print) : print(std::move(print)) {}

void LibraryLog::receive(WGPULoggingType type, std::string_view message) {
  std::lock_guard<std::mutex> lock(mutex);
  // Adapter-initialisation failures are never printed directly, whatever their type. A repeat with
  // the same backend and first line is stored only once.
  if (message.find(kProbeContext) != std::string_view::npos) {
    Rejection rejection{backendOf(message), std::string(firstLine(message))};
    const bool known = std::any_of(rejections.begin(), rejections.end(), [&](const Rejection& seen) {
      return seen.backend == rejection.backend && seen.reason == rejection.reason;
    });
    if (!known) {
      rejections.push_back(std::move(rejection));
    }
    return;
  }
  // Warnings and info messages that are not adapter-initialisation failures are dropped.
  if (type == WGPULoggingType_Error) {
    print(withoutSourceLocations(message));
  }
}

std::optional<std::string> LibraryLog::adapterSummary(std::string_view chosen) {
  std::lock_guard<std::mutex> lock(mutex);
  // Returns nothing when no backend was rejected, so the usual case prints no summary.
  if (rejections.empty()) {
    return std::nullopt;
  }
  std::string line = "WebGPU: ";
  for (const Rejection& rejection : rejections) {
    line += rejection.backend + " is not usable here (" + rejection.reason + "); ";
  }
  line += "using " + std::string(chosen);
  // Clearing the list means a later call reports only the rejections received since this one.
  rejections.clear();
  return line;
}

WGPULoggingCallbackInfo LibraryLog::callbackInfo() {
  // The library is given this object as userdata, so the log must outlive the instance; libraryLog
  // therefore never deletes it.
  return WGPULoggingCallbackInfo{nullptr, &onLibraryMessage, this, nullptr};
}

LibraryLog& libraryLog() {
  // Never destroyed: the library may still report while static objects go away at exit.
  static LibraryLog* const log = new LibraryLog([](std::string_view line) { std::cout << line << std::endl; });
  return *log;
}

}  // namespace norvale::webgpu
