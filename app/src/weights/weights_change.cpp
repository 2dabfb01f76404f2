/*
 * Lists each vertex whose weight differs between two snapshots, with both values; indices past the
 * shorter vector are never compared.
 */
#include "weights/weights_change.h"

WeightsChange weightsChange(const std::vector<float>& before, const std::vector<float>& after) {
  WeightsChange change;
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
    if (before[i] != after[i]) {
      change.vertices.push_back(static_cast<std::uint32_t>(i));
      change.before.push_back(before[i]);
      change.after.push_back(after[i]);
    }
  }
  return change;
}
