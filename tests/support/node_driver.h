// Driving one node the way the graph's update does, without a graph: tests hand it the handles its
// inputs receive this frame.
#pragma once

#include <vector>

#include "node/input_update.h"
#include "node/node.h"

namespace testing_support {

// Every input whose handle differs from what its pin holds is reported changed; evaluate runs when
// any was; then the pins take the handles and the outputs are re-versioned. handles has one entry per
// input pin, in declaration order (an empty handle for an unlinked input).
inline void updateWith(Node& node, const std::vector<PinData>& handles) {
  InputUpdate update(node.inputs);
  for (std::size_t i = 0; i < node.inputs.size(); ++i) {
    if (handles[i] != node.inputs[i].data) {
      update.set(node.inputs[i].name, handles[i]);
    }
  }
  if (update.anyChanged) {
    node.evaluate(update);
  }
  for (std::size_t i = 0; i < node.inputs.size(); ++i) {
    node.inputs[i].data = handles[i];
  }
  node.updateOutputVersions();
}

// The data of an output viewed as T, or null.
template <class T>
const T* published(const Node& node, std::size_t output = 0) {
  return static_cast<const T*>(node.outputs[output].data.get());
}

}  // namespace testing_support
