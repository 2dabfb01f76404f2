// Pan and zoom of the canvas: conversions between screen pixels and canvas units, zooming around
// a fixed point and fitting a rectangle into view.
#pragma once

#include "node_editor/geometry.h"

namespace norvale::node_editor {

inline constexpr float kMinZoom = 0.1f;
inline constexpr float kMaxZoom = 4.0f;

struct ViewTransform {
  Vec2 origin;        // top-left of the canvas on screen
  Vec2 pan;           // screen offset, from `origin`, of the canvas point (0, 0)
  float zoom = 1.0f;  // screen pixels per canvas unit

  Vec2 toScreen(Vec2 canvasPoint) const { return origin + pan + canvasPoint * zoom; }
  Vec2 toCanvas(Vec2 screenPoint) const { return (screenPoint - origin - pan) / zoom; }
  Rect toCanvas(const Rect& screenRect) const { return {toCanvas(screenRect.min), toCanvas(screenRect.max)}; }
};

// Multiplies the zoom by `factor` (clamped to kMinZoom..kMaxZoom) so that the canvas point under
// `screenPoint` stays under it.
ViewTransform zoomAround(const ViewTransform& view, Vec2 screenPoint, float factor);

// The transform that shows `content` (canvas units) centred in a canvas of `canvasSize` pixels with
// `margin` pixels around it. Never zooms in past 1 so that a lone node is not blown up.
ViewTransform fitContent(const ViewTransform& view, Vec2 canvasSize, const Rect& content, float margin);

// The transform that puts canvas point `point` at the centre of the canvas, keeping the zoom.
ViewTransform centerOn(const ViewTransform& view, Vec2 canvasSize, Vec2 point);

}  // namespace norvale::node_editor
