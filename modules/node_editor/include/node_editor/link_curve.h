// The bezier curve of a link between two pin pivots, and its distance to a point for hit testing.
#pragma once

#include <array>

#include "node_editor/geometry.h"
#include "node_editor/ids.h"

namespace norvale::node_editor {

struct LinkCurve {
  std::array<Vec2, 4> points;  // start, first control, second control, end
};

// Outputs leave to the right and inputs to the left, so a link from an output to an input reads
// left to right. `strength` bounds how far the controls reach out from the pins.
LinkCurve linkCurve(Vec2 start, PinKind startKind, Vec2 end, PinKind endKind, float strength);

Vec2 pointOnCurve(const LinkCurve& curve, float t);

// Distance from `p` to the curve, measured on a fixed polyline of the curve (24 segments: exact
// enough for picking a link a few pixels wide, and cheap enough to test every link each frame).
float distanceToCurve(const LinkCurve& curve, Vec2 p);

}  // namespace norvale::node_editor
