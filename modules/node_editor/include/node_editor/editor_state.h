// One node-editor canvas without the GUI: node layout, pan and zoom, selection, gestures, and the
// create, delete and context-menu queries the caller asks each frame. The GUI layer feeds it one
// FrameInput per frame plus the nodes, pins and links drawn in that frame; tests do the same by hand.
//
// A frame, in order:
//   beginFrame(input)               gestures are recognised against the previous frame's layout
//   beginNode / submitPin / endNode  for every node, with rectangles in canvas units
//   submitLink                       for every link
//   queries (create, delete, context menus, selection), in any order
//   endFrame()                       the submitted layout becomes the one the next frame tests against
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "node_editor/frame_input.h"
#include "node_editor/geometry.h"
#include "node_editor/ids.h"
#include "node_editor/link_curve.h"
#include "node_editor/style.h"
#include "node_editor/view_state_file.h"
#include "node_editor/view_transform.h"

namespace norvale::node_editor {

struct EditorConfig {
  // Where pan, zoom and node positions are kept between runs; empty keeps nothing.
  std::filesystem::path settingsFile = "NodeEditor.json";
  float navigationDuration = 0.3f;  // seconds of navigateToContent(-1)
  float saveDelay = 1.0f;           // seconds a change waits before it is written: a wheel zoom writes once
  float navigationMargin = 40.0f;   // pixels kept free around the content by navigateToContent
  float placementGap = 24.0f;       // canvas units between a newly placed node and its neighbours
};

struct LinkInfo {
  LinkId id;
  PinId start;
  PinId end;
  Color color;
  float thickness = 1.0f;
};

// The link the user is dragging out of a pin, as it should be drawn this frame (canvas units).
struct DraggedLink {
  LinkCurve curve;
  Color color;
  float thickness = 1.0f;
};

class EditorState {
 public:
  explicit EditorState(EditorConfig config = {});
  ~EditorState();  // writes the view state file
  EditorState(const EditorState&) = delete;
  EditorState& operator=(const EditorState&) = delete;

  // Frame.
  void beginFrame(const FrameInput& input);
  Vec2 beginNode(NodeId id);  // returns the node's top-left corner, where its contents go (after padding)
  void submitPin(PinId id, PinKind kind, const Rect& rect);  // inside begin/endNode; uses the pivot style
  // `size` is what was drawn plus padding. Returns how far the node moved because it was placed only
  // now (it had no known position): the caller moves what it drew by that much.
  Vec2 endNode(Vec2 size);
  void submitLink(const LinkInfo& link);
  void endFrame();

  // Style.
  Style& style() { return style_; }
  void pushStyleVar(StyleVar var, Vec2 value);
  void popStyleVar(int count);

  // Layout and navigation.
  Vec2 nodePosition(NodeId id) const;  // (0, 0) for an unknown node
  Vec2 nodeSize(NodeId id) const;      // as drawn in the latest frame, (0, 0) before
  void setNodePosition(NodeId id, Vec2 position);
  void centerNodeOnScreen(NodeId id);      // applied at endFrame, once the node's size is known
  void navigateToContent(float duration);  // -1: the configured duration; 0: at once
  const ViewTransform& view() const { return view_; }
  // Whether the next frames change the canvas without new input: a navigation animating or still
  // to apply, a gesture in progress, or changed positions waiting to be written.
  bool needsFrames() const;

  // Creating links: true from beginCreate while a link is dragged out of a pin.
  bool beginCreate(Color color, float thickness);
  bool queryNewLink(PinId& start, PinId& end);       // start: the pin the drag began on
  bool acceptNewItem(Color color, float thickness);  // true once, when released over the end pin
  void rejectNewItem(Color color, float thickness);
  void endCreate();

  // Deleting: each object the user deleted is reported by one query, then forgotten.
  bool beginDelete();
  bool queryDeletedNode(NodeId& id);
  bool queryDeletedLink(LinkId& id);
  bool acceptDeletedItem(bool deleteDependencies);
  void rejectDeletedItem();
  void endDelete();
  bool deleteNode(NodeId id);  // scheduled for the next query; false for an unknown node
  bool deleteLink(LinkId id);

  // Context menus: true in the frame a right click (press and release without a drag) ends.
  bool showNodeContextMenu(NodeId& id) const;
  bool showLinkContextMenu(LinkId& id) const;
  bool showBackgroundContextMenu() const;

  // Selection, in the order objects were selected.
  int selectedNodes(std::span<NodeId> out) const;  // returns how many it wrote
  std::span<const NodeId> selectedNodes() const { return selectedNodes_; }
  bool isNodeSelected(NodeId id) const;
  bool isLinkSelected(LinkId id) const;
  void selectNode(NodeId id, bool append);
  void selectLink(LinkId id, bool append);
  void deselectNode(NodeId id);
  void clearSelection();

  // What the drawing layer needs.
  NodeId hoveredNode() const { return hoveredNode_; }
  LinkId hoveredLink() const { return hoveredLink_; }
  std::optional<Rect> selectionRect() const;  // canvas units, while a rectangle is dragged
  std::optional<DraggedLink> draggedLink() const;
  std::span<const LinkInfo> links() const { return frameLinks_; }
  std::optional<LinkCurve> curveOf(const LinkInfo& link) const;  // none while an end pin is unknown
  ViewState viewState() const;

 private:
  struct NodeRecord {
    Vec2 position;
    Vec2 size;
    bool placed = false;    // has a position from the file, the caller or a placement
    bool fromFile = false;  // the position was read from the file and the node not drawn since
  };
  struct PinRecord {
    NodeId node;
    PinKind kind = PinKind::Input;
    Rect rect;   // relative to the node's position, so pins follow a dragged node
    Vec2 pivot;  // relative to the node's position
  };
  enum class LeftGesture { None, NodePress, NodeDrag, LinkPress, BackgroundPress, RectSelect, CreateLink };
  enum class RightGesture { None, Press, Pan };
  enum class HitKind { None, Node, Pin, Link };
  struct Hit {
    HitKind kind = HitKind::None;
    NodeId node;
    PinId pin;
    LinkId link;
  };
  struct DeleteItem {
    bool isNode = true;
    std::uint64_t id = 0;
  };
  struct Animation {
    ViewTransform from;
    ViewTransform to;
    float duration = 0.0f;
    float elapsed = 0.0f;
  };

  Hit hitTest(Vec2 canvasPoint) const;
  PinId pinAt(Vec2 canvasPoint, PinId except) const;
  Rect nodeRect(const NodeRecord& node) const;
  void processLeftButton(const FrameInput& input, Vec2 mouseCanvas, const Hit& hit);
  void processRightButton(const FrameInput& input, const Hit& hit);
  void processWheel(const FrameInput& input);
  void advanceAnimation(float deltaTime);
  void setView(const ViewTransform& target, float duration);
  void applyPendingNavigation();
  void markChanged() { dirty_ = true, sinceChange_ = 0.0f; }
  void finishDeleteItem();
  bool takeDeleteItem(bool isNode, std::uint64_t& id);  // the next queued item of that kind, now in flight
  bool enqueueDelete(DeleteItem item);
  void forgetLink(LinkId id);
  void forgetNode(NodeId id);
  void saveIfDue();
  void save();

  EditorConfig config_;
  Style style_;
  std::vector<std::pair<StyleVar, Vec2>> styleStack_;
  ViewTransform view_;
  Vec2 canvasSize_;
  std::optional<Animation> animation_;
  std::optional<float> pendingNavigation_;
  std::optional<NodeId> pendingCenter_;

  std::unordered_map<NodeId, NodeRecord> nodes_;
  std::unordered_map<PinId, PinRecord> pins_;
  std::vector<NodeId> committedNodes_;  // submitted in the previous frame, in order: the hit-test set
  std::vector<PinId> committedPins_;
  std::vector<LinkInfo> committedLinks_;
  std::vector<NodeId> frameNodes_;  // submitted in this frame so far
  std::vector<PinId> framePins_;
  std::vector<LinkInfo> frameLinks_;
  NodeId currentNode_;
  bool currentNodeNeedsPlacement_ = false;
  bool currentNodeFromFile_ = false;

  std::vector<NodeId> selectedNodes_;
  std::vector<LinkId> selectedLinks_;

  // Gestures.
  Vec2 mouseScreen_;
  Vec2 mouseCanvas_;
  bool mouseInCanvas_ = false;
  LeftGesture left_ = LeftGesture::None;
  Vec2 leftPressScreen_;
  Vec2 leftPressCanvas_;
  NodeId pressedNode_;
  LinkId pressedLink_;
  bool pressedNodeWasSelected_ = false;
  bool pressWithCtrl_ = false;
  std::vector<std::pair<NodeId, Vec2>> dragStartPositions_;
  std::vector<NodeId> selectionBeforeRect_;
  PinId createStart_;
  bool createReleased_ = false;
  RightGesture right_ = RightGesture::None;
  Vec2 rightPressScreen_;
  Vec2 lastRightScreen_;
  Hit rightPressHit_;

  // Results of this frame's input.
  NodeId hoveredNode_;
  LinkId hoveredLink_;
  PinId hoveredPin_;  // while creating: the pin under the cursor other than the start pin
  std::optional<Hit> contextMenu_;

  // Create query state of this frame.
  Color createColor_;
  float createThickness_ = 1.0f;
  bool newLinkQueried_ = false;
  bool newLinkAccepted_ = false;

  // Delete queue; `inFlight_` is the item the last query reported, awaiting accept or reject.
  std::vector<DeleteItem> deleteQueue_;
  std::optional<DeleteItem> inFlight_;

  bool dirty_ = false;
  float sinceChange_ = 0.0f;
};

}  // namespace norvale::node_editor
