// The program's frame loop with no input arriving: after every frame the pacer says when the next one is
// due, and the loop waits until then; where it would wait for input, it would sleep for good. It starts
// with the few frames that settle the GUI after an input already spent (on a slow renderer they pass
// long before background work ends), so only the work itself can keep it awake. For tests of work that
// must reach the screen by itself (background saves, delayed outputs).
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "frame/frame_pacer.h"

namespace testsupport {

struct PacedLoop {
  using Clock = std::chrono::steady_clock;

  std::function<Clock::time_point()> now = &Clock::now;
  std::function<void(Clock::time_point)> waitUntil = [](Clock::time_point at) { std::this_thread::sleep_until(at); };

  // Runs frame() and asks the pacer, with nextChange as the graph's, until done() holds after a frame
  // (true), or the loop would sleep until input, or maxFrames ran (false).
  bool runUntil(const std::function<void()>& frame,
                const std::function<std::optional<Clock::time_point>(Clock::time_point)>& nextChange,
                const std::function<bool()>& done, int maxFrames = 100000) const {
    FramePacer pacer;
    for (int settle = 0; settle < FramePacer::kSettleFrames; ++settle) {
      pacer.next(FrameDemand{}, now());
    }
    for (int frames = 0; frames < maxFrames; ++frames) {
      frame();
      if (done()) {
        return true;
      }
      FrameDemand demand;
      demand.nextChange = nextChange(now());
      const NextFrame next = pacer.next(demand, now());
      if (next.kind == NextFrame::Kind::OnEvent) {
        return false;
      }
      if (next.kind == NextFrame::Kind::OnEventOrDeadline) {
        waitUntil(next.deadline);
      }
    }
    return false;
  }
};

}  // namespace testsupport
