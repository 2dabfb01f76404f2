#include "mesh/elements/position_merge.h"

#include <bit>

#include "mesh/elements/position_key.h"

namespace {

constexpr std::uint32_t kEmpty = ~std::uint32_t{0};

}  // namespace

PositionMerge mergePositions(const std::vector<glm::vec3>& positions) {
  PositionMerge merge;
  merge.vertexOfIndex.resize(positions.size());
  // Open addressing over attribute indices, below half full: a slot holds the first attribute index of a
  // position, whose merged vertex is already in vertexOfIndex. One 4-byte slot per entry keeps the table
  // small enough to stay mostly in cache, where a node-based map allocated once per vertex.
  const std::size_t slots = std::bit_ceil(2 * positions.size() + 16);
  const std::size_t mask = slots - 1;
  std::vector<std::uint32_t> table(slots, kEmpty);
  const PositionKeyHash hash;
  for (std::uint32_t i = 0; i < positions.size(); ++i) {
    const PositionKey key(positions[i]);
    std::size_t slot = hash(key) & mask;
    while (true) {
      const std::uint32_t first = table[slot];
      if (first == kEmpty) {
        table[slot] = i;
        merge.vertexOfIndex[i] = merge.vertexCount++;
        break;
      }
      if (PositionKey(positions[first]) == key) {
        merge.vertexOfIndex[i] = merge.vertexOfIndex[first];
        break;
      }
      slot = (slot + 1) & mask;
    }
  }
  return merge;
}
