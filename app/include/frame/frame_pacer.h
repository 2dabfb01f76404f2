// FramePacer: decides after each frame whether the next one is drawn at once or the loop sleeps
// until an event (or until something is due), so that an idle program burns no CPU.
//
//   FramePacer pacer;
//   every frame, after drawing: NextFrame next = pacer.next(demand, Clock::now());
//
// A frame is due at once while anything changes without input (FrameDemand), and for a few frames
// after the last such reason: the GUI needs a frame or two to settle after an event (menus size
// themselves, the camera uniforms trail the frame by one), and a change made in one frame is often
// shown only by the next.
#pragma once

#include <chrono>
#include <optional>

#include "glfw/window_factory.h"

using norvale::core::NextFrame;

// Everything that wants frames beyond the ones input brings; each field is one reason to draw.
struct FrameDemand {
  using Clock = NextFrame::Clock;

  bool newEvents = false;                       // window events arrived since the previous frame
  bool heldInput = false;                       // key events held back for the next frame (WindowInput)
  bool buttonOrKeyDown = false;                 // a drag, an orbit, a held key: the GUI repeats and follows it
  bool editorBusy = false;                      // the node editor animates, is in a gesture or has a save waiting
  bool graphChanged = false;                    // the last frame changed outputs or the selection
  std::optional<Clock::time_point> nextChange;  // the nodes' earliest own change (Node::nextChange)
};

class FramePacer {
 public:
  // Frames drawn after the last reason to draw.
  static constexpr int kSettleFrames = 3;

  // The first frames are drawn at once, as after an event.
  FramePacer() = default;

  // Now while any reason to draw holds or settle frames remain; else on the next event, and at the
  // latest when the nodes' next change is due.
  NextFrame next(const FrameDemand& demand, FrameDemand::Clock::time_point now);

 private:
  int settleFramesLeft = kSettleFrames;
};
