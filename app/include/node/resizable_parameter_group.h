// ResizableParameterGroup: a parameter group whose entries may be added and removed after its
// owner's constructor, for lists the user lengthens and shortens (the stops of a ramp).
//
// Adding or removing entries moves them in memory, so a lookup running at the same time would read
// freed entries. Plain ParameterGroups never change after construction and may be read by
// simulation workers without a lock; a resizable group must only ever be read and changed on the
// UI thread. Give it to no parameter set a worker thread reads.
#pragma once

#include <cstddef>

#include "node/parameter_group.h"

class ResizableParameterGroup : public ParameterGroup {
 public:
  using ParameterGroup::ParameterGroup;

  // add() may be called at any time here, on the UI thread.
  using ParameterGroup::removeLast;
  std::size_t size() const { return entries().size(); }
};
