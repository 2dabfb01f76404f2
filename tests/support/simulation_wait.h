// Waiting for a simulation's worker in tests: poll a condition, running frames in between.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Polls `done` until it holds (true) or 20 s pass (false); `frame` runs between polls.
inline bool waitFor(
    const std::function<bool()>& done, const std::function<void()>& frame = [] {}) {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    frame();
    std::this_thread::sleep_for(200us);
  }
  return true;
}

}  // namespace testsupport
