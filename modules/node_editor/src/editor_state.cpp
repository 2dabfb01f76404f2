// EditorState: frame submission, layout, navigation and persistence. Gestures are in
// editor_gestures.cpp, the caller's queries in editor_queries.cpp.
#include "node_editor/editor_state.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "node_editor/placement.h"

namespace norvale::node_editor {

// Nothing is read without a settings file, and a file that is missing or fails to parse leaves the
// default view and no node records. Otherwise pan and zoom are restored and each saved id gets a
// record holding its saved position, which endNode later checks against the nodes of this run.
EditorState::EditorState(EditorConfig config) : config_(std::move(config)) {
  if (config_.settingsFile.empty()) {
    return;
  }
  if (auto saved = loadViewState(config_.settingsFile)) {
    view_.pan = saved->pan;
    view_.zoom = saved->zoom;
    for (const auto& [id, position] : saved->nodePositions) {
      nodes_[id] = NodeRecord{position, {}, true, true};
    }
  }
}

// Saving here writes the file once more on teardown even when the save delay has not yet run out.
EditorState::~EditorState() {
  save();
}

// The dirty flag is cleared whether or not the write succeeded, so saveIfDue does not retry a
// failed write until the next change.
void EditorState::save() {
  if (!config_.settingsFile.empty()) {
    // A failed write keeps the previous file; the view state is a convenience, not user data.
    saveViewState(config_.settingsFile, viewState());
  }
  dirty_ = false;
}

// Only placed records are written; a record that exists but was never placed has no position worth
// keeping.
ViewState EditorState::viewState() const {
  ViewState state{view_.pan, view_.zoom, {}};
  for (const auto& [id, node] : nodes_) {
    if (node.placed) {
      state.nodePositions[id] = node.position;
    }
  }
  return state;
}

// Per-frame lists, the context menu and hover are reset first. The canvas origin and the animation
// step then come before the mouse is converted, so the mouse's canvas position and the hit test
// use this frame's view.
void EditorState::beginFrame(const FrameInput& input) {
  frameNodes_.clear();
  framePins_.clear();
  frameLinks_.clear();
  contextMenu_.reset();
  newLinkQueried_ = false;
  newLinkAccepted_ = false;
  hoveredNode_ = {};
  hoveredLink_ = {};
  hoveredPin_ = {};
  // A link creation whose release was seen is kept for one more frame and ends only here, at the
  // start of the next.
  if (left_ == LeftGesture::CreateLink && createReleased_) {
    left_ = LeftGesture::None;
  }
  createReleased_ = false;

  view_.origin = input.canvas.min;
  canvasSize_ = input.canvas.size();
  advanceAnimation(input.deltaTime);
  // Time since the last change is compared with config_.saveDelay in saveIfDue.
  sinceChange_ += input.deltaTime;

  mouseScreen_ = input.mouse;
  mouseCanvas_ = view_.toCanvas(input.mouse);
  mouseInCanvas_ = input.canvas.contains(input.mouse);
  const bool hovered = input.hovered && mouseInCanvas_;
  // The hit test runs whenever the mouse is inside the canvas, but the left button gets it only
  // while the canvas is also hovered; the right button always gets it.
  const Hit hit = mouseInCanvas_ ? hitTest(mouseCanvas_) : Hit{};

  processLeftButton(input, mouseCanvas_, hovered ? hit : Hit{});
  processRightButton(input, hit);
  processWheel(input);
  // Each selected node and link is queued for deletion, with the flag telling a node (true) from a
  // link (false).
  if (input.deletePressed) {
    for (NodeId id : selectedNodes_) {
      enqueueDelete({true, id.get()});
    }
    for (LinkId id : selectedLinks_) {
      enqueueDelete({false, id.get()});
    }
  }

  // While a link is being dragged only the pin under the mouse is tracked, with the start pin
  // passed along. Node and link hover is set only when no left gesture is active and the view is
  // not being panned.
  if (left_ == LeftGesture::CreateLink) {
    hoveredPin_ = mouseInCanvas_ ? pinAt(mouseCanvas_, createStart_) : PinId{};
  } else if (hovered && left_ == LeftGesture::None && right_ != RightGesture::Pan) {
    hoveredNode_ = hit.node;
    hoveredLink_ = hit.link;
  }
}

// Returns the position the caller should draw the node at this frame. An unseen id gets a new
// record here.
Vec2 EditorState::beginNode(NodeId id) {
  assert(!currentNode_ && "beginNode inside another node: endNode is missing");
  currentNode_ = id;
  auto [it, inserted] = nodes_.try_emplace(id);
  currentNodeNeedsPlacement_ = !it->second.placed;
  // fromFile is cleared on the first submission, so the saved-position check in endNode runs at
  // most once per id in this run.
  currentNodeFromFile_ = std::exchange(it->second.fromFile, false);
  if (currentNodeNeedsPlacement_) {
    // Laid out here for now; endNode moves it clear of the others once its size is known.
    it->second.position = view_.toCanvas(view_.origin + canvasSize_ * 0.5f);
  }
  frameNodes_.push_back(id);
  return it->second.position;
}

// The pin rect is kept relative to its node, so pins follow when the node moves. With a local rect
// from (0, 0) to (10, 20) and pivot alignment (0.5, 0.5) the pivot is (5, 10). The style in force
// at submission is used, so pushStyleVar must come first.
void EditorState::submitPin(PinId id, PinKind kind, const Rect& rect) {
  assert(currentNode_ && "pins are submitted between beginNode and endNode");
  const Vec2 nodePosition = nodes_[currentNode_].position;
  const Rect local = rect.translated(Vec2{} - nodePosition);
  const Vec2 pivot = local.min + local.size() * style_.pivotAlignment;
  pins_[id] = PinRecord{currentNode_, kind, local, pivot};
  framePins_.push_back(id);
}

// Returns how far placement moved the node, or zero, so the caller can shift what it has already
// drawn.
Vec2 EditorState::endNode(Vec2 size) {
  assert(currentNode_ && "endNode without beginNode");
  NodeRecord& node = nodes_[currentNode_];
  node.size = size;
  Vec2 moved;
  // A new node goes near the middle of the view. A saved position belonged to whichever node had
  // this id in an earlier run, since the graph itself is not kept: it is kept only while it covers
  // none of the nodes of this run.
  if (currentNodeNeedsPlacement_ || currentNodeFromFile_) {
    std::vector<Rect> occupied;
    occupied.reserve(nodes_.size());
    for (const auto& [id, other] : nodes_) {
      // The node itself, records never placed and records still known only from the file do not
      // block.
      if (id != currentNode_ && other.placed && !other.fromFile) {
        occupied.push_back(nodeRect(other));
      }
    }
    const Rect saved = Rect::fromPositionSize(node.position, size);
    const bool covers = std::any_of(occupied.begin(), occupied.end(), [&](const Rect& r) { return r.overlaps(saved); });
    // A new node's position is the view's middle, so taking half its size off centers it there:
    // middle (400, 300) and size (200, 100) give (300, 250). A saved node prefers its saved spot.
    const Vec2 preferred = currentNodeNeedsPlacement_ ? node.position - size * 0.5f : node.position;
    // A new node always goes through the search; a saved node only when it overlaps a node of this
    // run.
    const Vec2 position = currentNodeNeedsPlacement_ || covers
                              ? findFreePosition(preferred, size, occupied, config_.placementGap)
                              : node.position;
    moved = position - node.position;
    node.position = position;
    node.placed = true;
    // A new node, or a saved one that had to move, marks the state changed so the new position
    // gets saved.
    if (moved != Vec2{} || currentNodeNeedsPlacement_) {
      markChanged();
    }
  }
  currentNode_ = {};
  currentNodeNeedsPlacement_ = false;
  currentNodeFromFile_ = false;
  return moved;
}

void EditorState::submitLink(const LinkInfo& link) {
  frameLinks_.push_back(link);
}

void EditorState::endFrame() {
  assert(!currentNode_ && "endFrame inside a node: endNode is missing");
  // The committed lists serve the caller's queries and navigation until the next endFrame.
  committedNodes_ = frameNodes_;
  committedPins_ = framePins_;
  committedLinks_ = frameLinks_;
  // Navigation runs after the copy, so it sees this frame's nodes with the sizes endNode recorded.
  applyPendingNavigation();
  saveIfDue();
}

// True while something can change without input: an animation, pending navigation, an unsaved
// change or an active gesture.
bool EditorState::needsFrames() const {
  return animation_ || pendingNavigation_ || pendingCenter_ || dirty_ || left_ != LeftGesture::None ||
         right_ != RightGesture::None;
}

void EditorState::saveIfDue() {
  const bool busy = left_ != LeftGesture::None || right_ != RightGesture::None || animation_;
  // Saving waits until no gesture or animation is running and saveDelay has passed since the last
  // change.
  if (dirty_ && !busy && sinceChange_ >= config_.saveDelay) {
    save();
  }
}

Rect EditorState::nodeRect(const NodeRecord& node) const {
  // A node not drawn yet (known only from the file) still claims some room.
  const Vec2 size{std::max(node.size.x, 1.0f), std::max(node.size.y, 1.0f)};
  return Rect::fromPositionSize(node.position, size);
}

void EditorState::pushStyleVar(StyleVar var, Vec2 value) {
  // Any variable other than PivotAlignment writes pivotSize.
  Vec2& slot = var == StyleVar::PivotAlignment ? style_.pivotAlignment : style_.pivotSize;
  // The old value is pushed with its variable so popStyleVar can restore it.
  styleStack_.emplace_back(var, slot);
  slot = value;
}

void EditorState::popStyleVar(int count) {
  assert(count >= 0 && static_cast<std::size_t>(count) <= styleStack_.size() && "popStyleVar without push");
  // Values come back in reverse order of their pushes; the empty check stops extra pops when
  // asserts are off.
  for (int i = 0; i < count && !styleStack_.empty(); ++i) {
    auto [var, value] = styleStack_.back();
    (var == StyleVar::PivotAlignment ? style_.pivotAlignment : style_.pivotSize) = value;
    styleStack_.pop_back();
  }
}

Vec2 EditorState::nodePosition(NodeId id) const {
  // Lookup uses find, so asking about an unknown id returns zero and creates no record.
  auto it = nodes_.find(id);
  return it == nodes_.end() ? Vec2{} : it->second.position;
}

Vec2 EditorState::nodeSize(NodeId id) const {
  auto it = nodes_.find(id);
  return it == nodes_.end() ? Vec2{} : it->second.size;
}

// The record is created if missing. Marking it placed and clearing fromFile means a later
// beginNode and endNode keep this position as it is.
void EditorState::setNodePosition(NodeId id, Vec2 position) {
  NodeRecord& node = nodes_[id];
  node.position = position;
  node.placed = true;
  node.fromFile = false;
  markChanged();
}

void EditorState::centerNodeOnScreen(NodeId id) {
  // Centering waits for endFrame; a second call in the same frame replaces the first.
  pendingCenter_ = id;
}

void EditorState::navigateToContent(float duration) {
  // A negative duration takes the configured one; zero jumps at once.
  pendingNavigation_ = duration < 0.0f ? config_.navigationDuration : duration;
}

void EditorState::applyPendingNavigation() {
  // Both wait for a canvas with a size, and navigation for something to show, which is not the
  // case when they are asked for before the first frame.
  if (canvasSize_.x <= 0.0f || canvasSize_.y <= 0.0f) {
    return;
  }
  // Centering runs first, so a fit asked for in the same frame starts from the centered view and
  // overrides it.
  if (pendingCenter_) {
    auto it = nodes_.find(*pendingCenter_);
    if (it != nodes_.end()) {
      setView(centerOn(view_, canvasSize_, nodeRect(it->second).center()), 0.0f);
    }
    pendingCenter_.reset();
  }
  // Without committed nodes the fit stays pending. The union starts from the first node's rect so
  // it never includes a point no node covers; at() relies on beginNode having made a record for
  // each committed id.
  if (pendingNavigation_ && !committedNodes_.empty()) {
    Rect content = nodeRect(nodes_.at(committedNodes_.front()));
    for (NodeId id : committedNodes_) {
      content = unite(content, nodeRect(nodes_.at(id)));
    }
    setView(fitContent(view_, canvasSize_, content, config_.navigationMargin), *pendingNavigation_);
    pendingNavigation_.reset();
  }
}

// A duration of zero or less jumps and drops any running animation; otherwise the animation starts
// from the current view.
void EditorState::setView(const ViewTransform& target, float duration) {
  if (duration <= 0.0f) {
    view_.pan = target.pan;
    view_.zoom = target.zoom;
    animation_.reset();
  } else {
    animation_ = Animation{view_, target, duration, 0.0f};
  }
  markChanged();
}

void EditorState::advanceAnimation(float deltaTime) {
  if (!animation_) {
    return;
  }
  animation_->elapsed += deltaTime;
  // The animation is built only with a positive duration, so the division is defined.
  const float t = std::min(animation_->elapsed / animation_->duration, 1.0f);
  // Smoothstep easing, slow at both ends: t = 0.25 gives 0.0625 × 2.5 = 0.15625, and t = 0.5 gives
  // 0.5.
  const float eased = t * t * (3.0f - 2.0f * t);
  view_.zoom = animation_->from.zoom + (animation_->to.zoom - animation_->from.zoom) * eased;
  view_.pan = animation_->from.pan + (animation_->to.pan - animation_->from.pan) * eased;
  if (t >= 1.0f) {
    animation_.reset();
  }
  // Each step counts as a change, and saveIfDue also waits while an animation runs, so the file is
  // written once it settles.
  markChanged();
}

}  // namespace norvale::node_editor
