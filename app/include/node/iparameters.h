// IParameters: the interface of a node's parameter set, drawn in the "Params" window and kept in
// project files.
#pragma once

#include <vector>

class ParameterGroup;

class IParameters {
 public:
  // Draws every group of the set; true when an edit that should recompute the node happened.
  virtual bool draw() { return false; }
  // Every group of the set, in drawing order. Project files save and restore exactly these, so a
  // set must name all of its groups (which is why there is no default).
  virtual std::vector<ParameterGroup*> groups() = 0;
  // Called while a project opens, once a group's values are restored and before the next group is:
  // a set whose later groups follow an earlier one (a ramp's stops follow its stop count) rebuilds
  // them here.
  virtual void groupRestored(ParameterGroup& /*group*/) {}
  virtual ~IParameters() = default;
};
