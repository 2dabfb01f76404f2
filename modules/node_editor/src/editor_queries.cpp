// EditorState: the queries the caller asks each frame (create, delete, context menus, selection)
// and what the drawing layer reads back (link curves, the dragged link, the selection rectangle).
#include <algorithm>
#include <cassert>

#include "node_editor/editor_state.h"

namespace norvale::node_editor {

namespace {

template <class T>
bool contains(const std::vector<T>& values, T value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// Removes every equal entry, not only the first.
template <class T>
void erase(std::vector<T>& values, T value) {
  values.erase(std::remove(values.begin(), values.end(), value), values.end());
}

}  // namespace

// --- Creating links ---------------------------------------------------------------------------

bool EditorState::beginCreate(Color color, float thickness) {
  // The colour and thickness are used for the dragged curve. The result is true only while a link
  // is being drawn out of a pin.
  createColor_ = color;
  createThickness_ = thickness;
  return left_ == LeftGesture::CreateLink;
}

// Reports only while the cursor is over a pin, with the pressed pin as the start. Setting
// newLinkQueried_ is what lets acceptNewItem succeed, so the query must come first.
bool EditorState::queryNewLink(PinId& start, PinId& end) {
  if (left_ != LeftGesture::CreateLink || !hoveredPin_) {
    return false;
  }
  start = createStart_;
  end = hoveredPin_;
  newLinkQueried_ = true;
  return true;
}

bool EditorState::acceptNewItem(Color color, float thickness) {
  createColor_ = color;
  createThickness_ = thickness;
  // Succeeds once per gesture, and only in the frame the button was released after a query. Before
  // that, it only sets the dragged curve's colour.
  if (!newLinkQueried_ || !createReleased_ || newLinkAccepted_) {
    return false;
  }
  newLinkAccepted_ = true;
  return true;
}

// Only recolours the dragged curve; the gesture goes on, and no link is reported as accepted.
void EditorState::rejectNewItem(Color color, float thickness) {
  createColor_ = color;
  createThickness_ = thickness;
}

void EditorState::endCreate() {}

std::optional<DraggedLink> EditorState::draggedLink() const {
  // Nothing is drawn once the button is released, or when the start pin or its node is no longer
  // known.
  if (left_ != LeftGesture::CreateLink || createReleased_) {
    return std::nullopt;
  }
  auto start = pins_.find(createStart_);
  if (start == pins_.end() || !nodes_.contains(start->second.node)) {
    return std::nullopt;
  }
  const Vec2 from = nodes_.at(start->second.node).position + start->second.pivot;
  const PinKind fromKind = start->second.kind;
  // Loose end: bend as if it entered a pin of the opposite kind, which is what it looks for.
  Vec2 to = mouseCanvas_;
  PinKind toKind = fromKind == PinKind::Output ? PinKind::Input : PinKind::Output;
  // Over a pin, the loose end snaps to that pin's pivot and bends by that pin's kind.
  if (hoveredPin_) {
    const PinRecord& end = pins_.at(hoveredPin_);
    to = nodes_.at(end.node).position + end.pivot;
    toKind = end.kind;
  }
  return DraggedLink{linkCurve(from, fromKind, to, toKind, style_.linkStrength), createColor_, createThickness_};
}

// There is no curve when either pin, or either pin's node, is unknown, so end() skips such links
// instead of drawing them.
std::optional<LinkCurve> EditorState::curveOf(const LinkInfo& link) const {
  auto start = pins_.find(link.start);
  auto end = pins_.find(link.end);
  if (start == pins_.end() || end == pins_.end()) {
    return std::nullopt;
  }
  auto startNode = nodes_.find(start->second.node);
  auto endNode = nodes_.find(end->second.node);
  if (startNode == nodes_.end() || endNode == nodes_.end()) {
    return std::nullopt;
  }
  return linkCurve(startNode->second.position + start->second.pivot, start->second.kind,
                   endNode->second.position + end->second.pivot, end->second.kind, style_.linkStrength);
}

// --- Deleting ---------------------------------------------------------------------------------

bool EditorState::enqueueDelete(DeleteItem item) {
  // A duplicate of a queued item is ignored, so an item is reported once. It returns true either
  // way, so callers can chain it after a check with &&.
  const bool queued = std::any_of(deleteQueue_.begin(), deleteQueue_.end(),
                                  [&](const DeleteItem& q) { return q.isNode == item.isNode && q.id == item.id; });
  if (!queued) {
    deleteQueue_.push_back(item);
  }
  return true;
}

// Unknown ids are refused with false. A known node stays until its deletion is accepted.
bool EditorState::deleteNode(NodeId id) {
  return nodes_.contains(id) && enqueueDelete({true, id.get()});
}

bool EditorState::deleteLink(LinkId id) {
  auto known = [&](const std::vector<LinkInfo>& links) {
    return std::any_of(links.begin(), links.end(), [&](const LinkInfo& l) { return l.id == id; });
  };
  // A link counts as known if it was submitted this frame or committed earlier.
  return (known(frameLinks_) || known(committedLinks_)) && enqueueDelete({false, id.get()});
}

bool EditorState::beginDelete() {
  // Clears any item left from an earlier query. Queued items stay queued until a query takes them.
  finishDeleteItem();
  return !deleteQueue_.empty();
}

void EditorState::finishDeleteItem() {
  // An item reported but neither accepted nor rejected counts as rejected: it was reported once.
  inFlight_.reset();
}

bool EditorState::takeDeleteItem(bool isNode, std::uint64_t& id) {
  finishDeleteItem();
  // Takes the first queued item of the wanted kind, in queue order, and removes it from the queue
  // before the caller decides. A rejected item is therefore never reported again.
  auto it =
      std::find_if(deleteQueue_.begin(), deleteQueue_.end(), [&](const DeleteItem& q) { return q.isNode == isNode; });
  if (it == deleteQueue_.end()) {
    return false;
  }
  inFlight_ = *it;
  deleteQueue_.erase(it);
  id = inFlight_->id;
  return true;
}

bool EditorState::queryDeletedNode(NodeId& id) {
  std::uint64_t value = 0;
  // The id is written only when an item was taken.
  return takeDeleteItem(true, value) && (id = value, true);
}

bool EditorState::queryDeletedLink(LinkId& id) {
  std::uint64_t value = 0;
  return takeDeleteItem(false, value) && (id = value, true);
}

bool EditorState::acceptDeletedItem(bool deleteDependencies) {
  if (!inFlight_) {
    return false;
  }
  const DeleteItem item = *inFlight_;
  inFlight_.reset();
  // Acts only on the item from the last query; a second accept returns false.
  if (!item.isNode) {
    forgetLink(item.id);
    return true;
  }
  if (deleteDependencies) {
    // The links into and out of the node go with it; they are reported to the link query.
    auto queueAttached = [&](const std::vector<LinkInfo>& links) {
      for (const LinkInfo& link : links) {
        auto start = pins_.find(link.start);
        auto end = pins_.find(link.end);
        const bool attached = (start != pins_.end() && start->second.node == NodeId{item.id}) ||
                              (end != pins_.end() && end->second.node == NodeId{item.id});
        if (attached) {
          enqueueDelete({false, link.id.get()});
        }
      }
    };
    // Runs before forgetNode, which erases the node's pins; after that, attached links could no
    // longer be matched to the node. The next queryDeletedLink reports the queued links.
    queueAttached(frameLinks_);
    queueAttached(committedLinks_);
  }
  forgetNode(item.id);
  return true;
}

void EditorState::rejectDeletedItem() {
  inFlight_.reset();
}

void EditorState::endDelete() {
  finishDeleteItem();
}

void EditorState::forgetLink(LinkId id) {
  // Removes the link from both link lists, the selection and the hover state.
  auto drop = [&](std::vector<LinkInfo>& links) {
    links.erase(std::remove_if(links.begin(), links.end(), [&](const LinkInfo& l) { return l.id == id; }), links.end());
  };
  drop(frameLinks_);
  drop(committedLinks_);
  erase(selectedLinks_, id);
  if (hoveredLink_ == id) {
    hoveredLink_ = {};
  }
}

void EditorState::forgetNode(NodeId id) {
  // The node's pins are erased from the map first, and then both pin id lists are filtered against
  // the map, which drops exactly those pins.
  std::erase_if(pins_, [&](const auto& entry) { return entry.second.node == id; });
  auto dropPins = [&](std::vector<PinId>& pins) {
    std::erase_if(pins, [&](PinId pin) { return !pins_.contains(pin); });
  };
  dropPins(framePins_);
  dropPins(committedPins_);
  erase(frameNodes_, id);
  erase(committedNodes_, id);
  erase(selectedNodes_, id);
  nodes_.erase(id);
  if (hoveredNode_ == id) {
    hoveredNode_ = {};
  }
  markChanged();
}

// --- Context menus ----------------------------------------------------------------------------

bool EditorState::showNodeContextMenu(NodeId& id) const {
  // A right click on a pin belongs to its node.
  if (!contextMenu_ || (contextMenu_->kind != HitKind::Node && contextMenu_->kind != HitKind::Pin)) {
    return false;
  }
  id = contextMenu_->node;
  return true;
}

bool EditorState::showLinkContextMenu(LinkId& id) const {
  if (!contextMenu_ || contextMenu_->kind != HitKind::Link) {
    return false;
  }
  id = contextMenu_->link;
  return true;
}

// Shown only when the right click landed on nothing.
bool EditorState::showBackgroundContextMenu() const {
  return contextMenu_ && contextMenu_->kind == HitKind::None;
}

// --- Selection --------------------------------------------------------------------------------

int EditorState::selectedNodes(std::span<NodeId> out) const {
  // Copies at most out.size() ids and returns how many were copied, not how many are selected.
  const std::size_t count = std::min(out.size(), selectedNodes_.size());
  std::copy_n(selectedNodes_.begin(), count, out.begin());
  return static_cast<int>(count);
}

bool EditorState::isNodeSelected(NodeId id) const {
  return contains(selectedNodes_, id);
}

bool EditorState::isLinkSelected(LinkId id) const {
  return contains(selectedLinks_, id);
}

void EditorState::selectNode(NodeId id, bool append) {
  if (!append) {
    // A non-appending select also clears the selected links.
    clearSelection();
  }
  if (!isNodeSelected(id)) {
    selectedNodes_.push_back(id);
  }
}

void EditorState::selectLink(LinkId id, bool append) {
  if (!append) {
    clearSelection();
  }
  if (!isLinkSelected(id)) {
    selectedLinks_.push_back(id);
  }
}

void EditorState::deselectNode(NodeId id) {
  erase(selectedNodes_, id);
}

void EditorState::clearSelection() {
  selectedNodes_.clear();
  selectedLinks_.clear();
}

std::optional<Rect> EditorState::selectionRect() const {
  if (left_ != LeftGesture::RectSelect) {
    return std::nullopt;
  }
  // In canvas units, spanning from the press point to the current cursor.
  return rectBetween(leftPressCanvas_, mouseCanvas_);
}

}  // namespace norvale::node_editor
