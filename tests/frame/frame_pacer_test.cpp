// The frame loop's decision: draw at once while anything changes by itself or input just came,
// settle for a few frames, then sleep until an event or the nodes' next change.
#include <gtest/gtest.h>

#include <chrono>

#include "frame/frame_pacer.h"

namespace {

using Clock = FrameDemand::Clock;
using namespace std::chrono_literals;

const Clock::time_point kNow = Clock::time_point() + 1h;

// A pacer past its start-up frames, with nothing asking for frames.
FramePacer settledPacer() {
  FramePacer pacer;
  for (int i = 0; i < FramePacer::kSettleFrames; ++i) {
    pacer.next(FrameDemand{}, kNow);
  }
  return pacer;
}

struct DemandCase {
  const char* reason;
  FrameDemand demand;
  NextFrame expected;
};

TEST(FramePacer, DrawsAtOnceForEachReasonAndSleepsWhenIdle) {
  auto with = [](auto set) {
    FrameDemand demand;
    set(demand);
    return demand;
  };
  const DemandCase cases[] = {
      {"idle", FrameDemand{}, NextFrame::onEvent()},
      {"window events", with([](FrameDemand& d) { d.newEvents = true; }), NextFrame::now()},
      {"key held back for the next frame", with([](FrameDemand& d) { d.heldInput = true; }), NextFrame::now()},
      {"drag, orbit or held key", with([](FrameDemand& d) { d.buttonOrKeyDown = true; }), NextFrame::now()},
      {"node editor busy", with([](FrameDemand& d) { d.editorBusy = true; }), NextFrame::now()},
      {"outputs or selection changed", with([](FrameDemand& d) { d.graphChanged = true; }), NextFrame::now()},
      {"simulation playing (change due now)", with([](FrameDemand& d) { d.nextChange = kNow; }), NextFrame::now()},
      {"change overdue", with([](FrameDemand& d) { d.nextChange = kNow - 1s; }), NextFrame::now()},
      {"status text timing out later", with([](FrameDemand& d) { d.nextChange = kNow + 5s; }),
       NextFrame::onEventOrAt(kNow + 5s)},
  };
  for (const DemandCase& row : cases) {
    SCOPED_TRACE(row.reason);
    FramePacer pacer = settledPacer();
    EXPECT_EQ(pacer.next(row.demand, kNow), row.expected);
  }
}

struct SettleCase {
  const char* name;
  bool event;                // the first frame saw window events
  int framesBeforeSleeping;  // after the first one
};

TEST(FramePacer, KeepsDrawingForTheSettleFramesAfterTheLastReason) {
  const SettleCase cases[] = {
      // Start-up counts its first frame among the settle frames; a reason starts them afresh.
      {"after start-up", false, FramePacer::kSettleFrames - 1},
      {"after an event", true, FramePacer::kSettleFrames},
  };
  for (const SettleCase& row : cases) {
    SCOPED_TRACE(row.name);
    FramePacer pacer;
    FrameDemand first;
    first.newEvents = row.event;
    EXPECT_EQ(pacer.next(first, kNow), NextFrame::now());
    for (int i = 0; i < row.framesBeforeSleeping; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(pacer.next(FrameDemand{}, kNow), NextFrame::now());
    }
    EXPECT_EQ(pacer.next(FrameDemand{}, kNow), NextFrame::onEvent());
  }
}

}  // namespace
