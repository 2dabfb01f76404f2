// EditorState: turning the mouse and keyboard of one frame into selection, node drags, link
// creation, rectangle selection, panning, zooming and context-menu clicks.
#include <algorithm>

#include "node_editor/editor_state.h"

namespace norvale::node_editor {

namespace {

// Extra reach, in screen pixels, for picking a thin link.
constexpr float kLinkPickTolerance = 4.0f;
// Wheel zoom per notch.
constexpr float kZoomStep = 1.15f;

// Compares squared lengths, which avoids a square root; the test is strict, so a move of exactly
// the threshold still counts as a click. Example: threshold 6 and a move of (3, 4) gives 25
// against 36, so no drag.
bool movedBeyond(Vec2 from, Vec2 to, float threshold) {
  return lengthSquared(to - from) > threshold * threshold;
}

}  // namespace

// Each pin's rectangle is kept relative to its node and is shifted by the node's current position
// before the test. Pins whose node is no longer known are skipped, and `except` skips one pin.
// When nothing is hit, the result is a default PinId, which tests false.
PinId EditorState::pinAt(Vec2 canvasPoint, PinId except) const {
  // Later pins are drawn over earlier ones, so they win.
  for (auto it = committedPins_.rbegin(); it != committedPins_.rend(); ++it) {
    if (*it == except) {
      continue;
    }
    const PinRecord& pin = pins_.at(*it);
    auto node = nodes_.find(pin.node);
    if (node != nodes_.end() && pin.rect.translated(node->second.position).contains(canvasPoint)) {
      return *it;
    }
  }
  return {};
}

// Pins are tested first because they lie inside their node's rectangle. Nodes come next, then
// links, and within each group the topmost entry wins. A pin hit also records its node, which the
// node context menu reads.
EditorState::Hit EditorState::hitTest(Vec2 canvasPoint) const {
  Hit hit;
  if (PinId pin = pinAt(canvasPoint, {})) {
    hit.kind = HitKind::Pin;
    hit.pin = pin;
    hit.node = pins_.at(pin).node;
    return hit;
  }
  for (auto it = committedNodes_.rbegin(); it != committedNodes_.rend(); ++it) {
    auto node = nodes_.find(*it);
    if (node != nodes_.end() && nodeRect(node->second).contains(canvasPoint)) {
      hit.kind = HitKind::Node;
      hit.node = *it;
      return hit;
    }
  }
  for (auto it = committedLinks_.rbegin(); it != committedLinks_.rend(); ++it) {
    const auto curve = curveOf(*it);
    // Half the thickness is already in canvas units, but the tolerance is in screen pixels and is
    // divided by the zoom. Example: thickness 2 at zoom 0.5 gives 1 + 8 canvas units, which keeps
    // the 4-pixel margin on screen.
    const float reach = it->thickness * 0.5f + kLinkPickTolerance / view_.zoom;
    if (curve && distanceToCurve(*curve, canvasPoint) <= reach) {
      hit.kind = HitKind::Link;
      hit.link = it->id;
      return hit;
    }
  }
  return hit;
}

void EditorState::processLeftButton(const FrameInput& input, Vec2 mouseCanvas, const Hit& hit) {
  const ButtonInput& button = input.button(MouseButton::Left);
  // A press starts a gesture only when none is running and the cursor is over the canvas. The
  // screen position feeds the drag threshold, so the threshold does not depend on zoom; the canvas
  // position anchors the selection rectangle.
  if (button.pressed && left_ == LeftGesture::None && input.hovered && mouseInCanvas_) {
    leftPressScreen_ = input.mouse;
    leftPressCanvas_ = mouseCanvas;
    pressWithCtrl_ = input.ctrl;
    switch (hit.kind) {
      case HitKind::Pin:
        left_ = LeftGesture::CreateLink;
        createStart_ = hit.pin;
        break;
      case HitKind::Node:
        left_ = LeftGesture::NodePress;
        pressedNode_ = hit.node;
        // Ctrl toggles the node. A plain press on an unselected node replaces the selection, while
        // a plain press on a selected node keeps it, so a drag moves the whole group.
        pressedNodeWasSelected_ = isNodeSelected(hit.node);
        if (input.ctrl) {
          pressedNodeWasSelected_ ? deselectNode(hit.node) : selectNode(hit.node, true);
        } else if (!pressedNodeWasSelected_) {
          selectNode(hit.node, false);
        }
        break;
      case HitKind::Link:
        left_ = LeftGesture::LinkPress;
        pressedLink_ = hit.link;
        selectLink(hit.link, input.ctrl);
        break;
      case HitKind::None:
        left_ = LeftGesture::BackgroundPress;
        // With Ctrl, the current node selection is the base that the rectangle adds to; without
        // Ctrl, the rectangle starts from empty.
        selectionBeforeRect_ = input.ctrl ? selectedNodes_ : std::vector<NodeId>{};
        break;
    }
  }

  const bool dragged = movedBeyond(leftPressScreen_, input.mouse, input.dragThreshold);
  // A Ctrl press that has just deselected the node never turns into a drag. The starting position
  // of every selected node is snapshotted once, here.
  if (left_ == LeftGesture::NodePress && dragged && isNodeSelected(pressedNode_)) {
    left_ = LeftGesture::NodeDrag;
    dragStartPositions_.clear();
    for (NodeId id : selectedNodes_) {
      dragStartPositions_.emplace_back(id, nodePosition(id));
    }
  }
  if (left_ == LeftGesture::BackgroundPress && dragged) {
    left_ = LeftGesture::RectSelect;
  }
  if (left_ == LeftGesture::NodeDrag) {
    // The total offset since the press, converted to canvas units, is applied to the snapshot
    // rather than accumulated frame by frame. Example: 100 pixels at zoom 2 moves each node 50
    // units.
    const Vec2 offset = (input.mouse - leftPressScreen_) / view_.zoom;
    for (const auto& [id, start] : dragStartPositions_) {
      auto node = nodes_.find(id);
      if (node != nodes_.end()) {
        node->second.position = start + offset;
      }
    }
  }
  // The selection is rebuilt every frame from the base, so nodes that leave the rectangle drop out
  // again; the isNodeSelected check keeps base nodes from being added twice.
  if (left_ == LeftGesture::RectSelect) {
    const Rect area = rectBetween(leftPressCanvas_, mouseCanvas);
    selectedNodes_ = selectionBeforeRect_;
    selectedLinks_.clear();
    for (NodeId id : committedNodes_) {
      if (nodeRect(nodes_.at(id)).overlaps(area) && !isNodeSelected(id)) {
        selectedNodes_.push_back(id);
      }
    }
  }

  // A release with no gesture running, such as after a press outside the canvas, does nothing.
  if (!button.released || left_ == LeftGesture::None) {
    return;
  }
  switch (left_) {
    case LeftGesture::NodePress:
      // A plain click on a node of a larger selection narrows the selection to it.
      if (!pressWithCtrl_ && pressedNodeWasSelected_) {
        selectNode(pressedNode_, false);
      }
      break;
    case LeftGesture::NodeDrag:
      markChanged();
      break;
    case LeftGesture::BackgroundPress:
      if (!pressWithCtrl_) {
        clearSelection();
      }
      break;
    case LeftGesture::CreateLink:
      // Kept through this frame so that the create queries see the release; dropped next frame.
      createReleased_ = true;
      // Returns before the reset below, so left_ stays CreateLink.
      return;
    default:
      break;
  }
  left_ = LeftGesture::None;
}

void EditorState::processRightButton(const FrameInput& input, const Hit& hit) {
  const ButtonInput& button = input.button(MouseButton::Right);
  // The hit at press time is kept, so the menu is for what was under the cursor when the button
  // went down, not when it came up.
  if (button.pressed && right_ == RightGesture::None && input.hovered && mouseInCanvas_) {
    right_ = RightGesture::Press;
    rightPressScreen_ = input.mouse;
    lastRightScreen_ = input.mouse;
    rightPressHit_ = hit;
  }
  if (right_ == RightGesture::Press && movedBeyond(rightPressScreen_, input.mouse, input.dragThreshold)) {
    right_ = RightGesture::Pan;
    // Stops any navigation animation so that it does not fight the pan.
    animation_.reset();
  }
  if (right_ == RightGesture::Pan) {
    // The first pan step also covers the travel below the threshold, so the canvas stays under the cursor.
    view_.pan = view_.pan + (input.mouse - lastRightScreen_);
    lastRightScreen_ = input.mouse;
    markChanged();
  }
  if (button.released && right_ != RightGesture::None) {
    // A release that never crossed the threshold is a click and asks for a context menu.
    if (right_ == RightGesture::Press) {
      contextMenu_ = rightPressHit_;
    }
    right_ = RightGesture::None;
  }
}

void EditorState::processWheel(const FrameInput& input) {
  if (input.wheel == 0.0f || !input.hovered || !mouseInCanvas_) {
    return;
  }
  animation_.reset();
  // The factor is kZoomStep raised to the wheel value: one notch up is 1.15 and one notch down is
  // 1/1.15, and fractional wheel values give fractional steps.
  const ViewTransform zoomed = zoomAround(view_, input.mouse, std::pow(kZoomStep, input.wheel));
  view_.pan = zoomed.pan;
  view_.zoom = zoomed.zoom;
  // Recomputed because the view has just changed, so the rest of the frame sees the cursor's
  // canvas point under the new zoom.
  mouseCanvas_ = view_.toCanvas(input.mouse);
  markChanged();
}

}  // namespace norvale::node_editor
