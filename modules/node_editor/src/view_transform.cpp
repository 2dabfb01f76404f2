// Pan and zoom arithmetic of the canvas.
#include "node_editor/view_transform.h"

#include <algorithm>
#include <cmath>

namespace norvale::node_editor {

ViewTransform zoomAround(const ViewTransform& view, Vec2 screenPoint, float factor) {
  const Vec2 fixed = view.toCanvas(screenPoint);
  ViewTransform result = view;
  result.zoom = std::clamp(view.zoom * factor, kMinZoom, kMaxZoom);
  // Solve toScreen(fixed) == screenPoint for the pan.
  result.pan = screenPoint - view.origin - fixed * result.zoom;
  return result;
}

namespace {
// A pan of whole pixels keeps text drawn at whole pixels: the GUI's bitmap font smears over two
// pixel columns at half-pixel offsets.
Vec2 wholePixels(Vec2 pan) {
  return {std::round(pan.x), std::round(pan.y)};
}
}  // namespace

ViewTransform fitContent(const ViewTransform& view, Vec2 canvasSize, const Rect& content, float margin) {
  const Vec2 room{std::max(canvasSize.x - 2.0f * margin, 1.0f), std::max(canvasSize.y - 2.0f * margin, 1.0f)};
  const Vec2 extent{std::max(content.size().x, 1.0f), std::max(content.size().y, 1.0f)};
  ViewTransform result = view;
  result.zoom = std::clamp(std::min({room.x / extent.x, room.y / extent.y, 1.0f}), kMinZoom, kMaxZoom);
  result.pan = wholePixels(canvasSize * 0.5f - content.center() * result.zoom);
  return result;
}

ViewTransform centerOn(const ViewTransform& view, Vec2 canvasSize, Vec2 point) {
  ViewTransform result = view;
  result.pan = wholePixels(canvasSize * 0.5f - point * view.zoom);
  return result;
}

}  // namespace norvale::node_editor
