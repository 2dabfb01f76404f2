// Placement of nodes that appear without a position.
#include "node_editor/placement.h"

#include <algorithm>

namespace norvale::node_editor {

Vec2 findFreePosition(Vec2 preferred, Vec2 size, std::span<const Rect> occupied, float gap) {
  Vec2 position = preferred;
  // Each pass moves right of at least one blocking node and never back, so a node blocks at most
  // once and the loop ends after occupied.size() + 1 passes.
  for (std::size_t pass = 0; pass <= occupied.size(); ++pass) {
    const Rect candidate = Rect::fromPositionSize(position, size).expanded(gap);
    float blockedUntil = position.x;
    for (const Rect& other : occupied) {
      if (candidate.overlaps(other)) {
        blockedUntil = std::max(blockedUntil, other.max.x + gap);
      }
    }
    if (blockedUntil == position.x) {
      return position;
    }
    position.x = blockedUntil;
  }
  return position;
}

}  // namespace norvale::node_editor
