/*
 * Decides when to draw the next frame. It draws at once while anything changes and for
 * kSettleFrames frames after. It then waits for an event or the next scheduled change, or only for
 * an event.
 */
#include "frame/frame_pacer.h"

NextFrame FramePacer::next(const FrameDemand& demand, FrameDemand::Clock::time_point now) {
  const bool changing = demand.newEvents || demand.heldInput || demand.buttonOrKeyDown || demand.editorBusy ||
                        demand.graphChanged || (demand.nextChange && *demand.nextChange <= now);
  if (changing) {
    // Any change restarts the settle count.
    settleFramesLeft = kSettleFrames;
    return NextFrame::now();
  }
  if (settleFramesLeft > 0) {
    --settleFramesLeft;
    return NextFrame::now();
  }
  if (demand.nextChange) {
    return NextFrame::onEventOrAt(*demand.nextChange);
  }
  return NextFrame::onEvent();
}
