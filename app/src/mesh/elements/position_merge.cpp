#include "mesh/elements/position_merge.h"

#include <bit>

#include "mesh/elements/position_key.h"

namespace {

constexpr std::uint64_t kEmpty = ~std::uint64_t{0};

}  // namespace

PositionMerge mergePositions(const std::vector<glm::vec3>& positions) {
  PositionMerge merge;
  merge.vertexOfIndex.resize(positions.size());
  // Open addressing, below half full. A slot holds the first attribute index of a position (whose merged
  // vertex is already in vertexOfIndex) beside the upper half of its hash, so that a probe that meets
  // another position mostly tells so without reading that position: one cache miss per lookup, in a
  // table of 16 bytes a position, where a node-based map allocated once per vertex.
  const std::size_t slots = std::bit_ceil(2 * positions.size() + 16);
  const std::size_t mask = slots - 1;
  std::vector<std::uint64_t> table(slots, kEmpty);
  const PositionKeyHash hash;
  for (std::uint32_t i = 0; i < positions.size(); ++i) {
    const PositionKey key(positions[i]);
    const std::uint64_t h = hash(key);
    const std::uint64_t tag = h & 0xFFFFFFFF00000000ull;
    std::size_t slot = static_cast<std::size_t>(h) & mask;
    while (true) {
      const std::uint64_t entry = table[slot];
      if (entry == kEmpty) {
        table[slot] = tag | i;
        merge.vertexOfIndex[i] = merge.vertexCount++;
        break;
      }
      const auto first = static_cast<std::uint32_t>(entry);
      if ((entry & 0xFFFFFFFF00000000ull) == tag && PositionKey(positions[first]) == key) {
        merge.vertexOfIndex[i] = merge.vertexOfIndex[first];
        break;
      }
      slot = (slot + 1) & mask;
    }
  }
  return merge;
}
