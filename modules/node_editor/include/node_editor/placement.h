// Where to put a node that appears without a known position: near a wished-for point, clear of
// the nodes already on the canvas.
#pragma once

#include <span>

#include "node_editor/geometry.h"

namespace norvale::node_editor {

// Top-left corner for a node of `size` starting from `preferred` and moving right past every node
// it would cover, keeping `gap` canvas units between nodes. Quadratic in the number of nodes, which
// is a few dozen at most, and run once per new node.
Vec2 findFreePosition(Vec2 preferred, Vec2 size, std::span<const Rect> occupied, float gap);

}  // namespace norvale::node_editor
