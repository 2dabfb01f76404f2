// IParameters: the interface of a node's parameter set, drawn in the "Params" window.
#pragma once

class IParameters {
 public:
  // Draws every group of the set; true when an edit that should recompute the node happened.
  virtual bool draw() { return false; }
  virtual ~IParameters() = default;
};
