// IParameters: the interface of a node's parameter set, shown in the "Params" window and kept in
// project files.
#pragma once

#include <vector>

class ParameterGroup;

class IParameters {
 public:
  // Every group of the set, in drawing order. Project files save and restore exactly these, so a
  // set must name all of its groups (which is why there is no default).
  virtual std::vector<ParameterGroup*> groups() = 0;
  // Called once a group's values changed from outside the set: edited in the panel, or restored while
  // a project opens (before the next group is restored). A set whose later groups follow an earlier
  // one (a ramp's stops follow its stop count) rebuilds them here.
  virtual void groupChanged(ParameterGroup& /*group*/) {}
  virtual ~IParameters() = default;
};
