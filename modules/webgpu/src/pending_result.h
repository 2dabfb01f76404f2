// Turns one callback-style WebGPU request into a blocking call: the callback stores its result in a shared
// slot, and the caller processes instance events until the slot is filled or a time limit passes.
//
//   PendingResult<WGPUMapAsyncStatus> pending;
//   info.userdata1 = pending.userdata();
//   ... in the callback: PendingResult<WGPUMapAsyncStatus>::complete(userdata1, status);
//   std::optional<WGPUMapAsyncStatus> status = pending.wait(instance);
//
// The slot is shared with the callback, so a callback that fires after the caller gave up writes into live
// memory rather than into a dead stack frame.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "webgpu/webgpu_api.h"

namespace norvale::webgpu::detail {

// Long enough for a software adapter compiling its first pipeline on a loaded machine; only a hung device
// reaches it.
inline constexpr std::chrono::seconds kCallbackTimeLimit{60};

template <typename Result>
class PendingResult {
 public:
  PendingResult() : slot(std::make_shared<Slot>()) {}

  // The user data to pass with the request. Call once per request: the callback owns what it receives.
  void* userdata() { return new std::shared_ptr<Slot>(slot); }

  // Called from the callback with the user data it received.
  static void complete(void* userdata, Result value) {
    auto* held = static_cast<std::shared_ptr<Slot>*>(userdata);
    (*held)->value = std::move(value);
    delete held;
  }

  // Processes instance events until the callback has run; empty if the time limit passed first.
  std::optional<Result> wait(WGPUInstance instance) const {
    const auto deadline = std::chrono::steady_clock::now() + kCallbackTimeLimit;
    for (int round = 0;; ++round) {
      wgpuInstanceProcessEvents(instance);
      if (slot->value) {
        return slot->value;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        return std::nullopt;
      }
      // Spin briefly (most requests finish within a few rounds), then stop burning the shared cores.
      if (round > 100) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      } else {
        std::this_thread::yield();
      }
    }
  }

 private:
  struct Slot {
    std::optional<Result> value;
  };
  std::shared_ptr<Slot> slot;
};

}  // namespace norvale::webgpu::detail
