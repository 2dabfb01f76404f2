// ProgressObserver: how a long step of work (reading a file, parsing it, building a mesh) tells whoever
// watches how far it has come within the step, and hears that it should stop. Work takes one by
// pointer; null means nobody watches, and the work then runs exactly as it would without one.
#pragma once

class ProgressObserver {
 public:
  virtual ~ProgressObserver() = default;

  // fraction: how much of the step is done, 0 to 1, never less than at the step's previous report.
  // Returns false when the work should stop as soon as it can; it then gives up its partial result.
  // Called from the thread doing the work, a few times a second at most on the slowest step.
  virtual bool report(float fraction) = 0;
};
