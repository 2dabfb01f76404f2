// Test harness for EditorState: a small scene of nodes, pins and links submitted every frame, a
// stand-in for the view's per-frame handlers, and mouse gestures built from synthetic frames.
// The canvas covers the screen from (0, 0) to (800, 600), so with the initial view (no pan,
// zoom 1) screen and canvas coordinates coincide until a test pans or zooms.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "node_editor/editor_state.h"

namespace norvale::node_editor {

// Readable ids and points in assertion messages.
template <class Tag>
void PrintTo(Id<Tag> id, std::ostream* os) {
  *os << "#" << id.get();
}
inline void PrintTo(Vec2 v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ")";
}

}  // namespace norvale::node_editor

namespace norvale::node_editor::testing {

struct PinSpec {
  PinId id;
  PinKind kind;
  Rect rect;  // relative to the node's top-left corner
};

struct NodeSpec {
  NodeId id;
  Vec2 size;
  std::vector<PinSpec> pins;
};

struct LinkSpec {
  LinkId id;
  PinId start;
  PinId end;
};

// What the editor reported in one frame, as the view's handlers saw it.
struct FrameReport {
  bool creating = false;                           // beginCreate returned true
  std::optional<std::pair<PinId, PinId>> newLink;  // queryNewLink
  bool accepted = false;                           // acceptNewItem returned true
  std::vector<NodeId> deletedNodes;
  std::vector<LinkId> deletedLinks;
  std::optional<NodeId> contextNode;
  std::optional<LinkId> contextLink;
};

inline const Color kAcceptColor{0.5f, 1.0f, 0.5f, 1.0f};
inline const Color kRejectColor{1.0f, 0.5f, 0.5f, 1.0f};

class Harness {
 public:
  explicit Harness(EditorConfig config = noFile()) : state(std::move(config)) {}

  static EditorConfig noFile() {
    EditorConfig config;
    config.settingsFile.clear();
    return config;
  }

  // A node of 120 by 60 at `position` with an input pin on the left and an output pin on the right;
  // pin ids are the node id * 10 + 1 (input) and + 2 (output).
  void addNode(NodeId id, std::optional<Vec2> position) {
    nodes.push_back(NodeSpec{id,
                             {120.0f, 60.0f},
                             {{PinId{id.get() * 10 + 1}, PinKind::Input, {{4.0f, 30.0f}, {24.0f, 46.0f}}},
                              {PinId{id.get() * 10 + 2}, PinKind::Output, {{96.0f, 30.0f}, {116.0f, 46.0f}}}}});
    if (position) {
      state.setNodePosition(id, *position);
    }
  }

  static PinId input(NodeId node) { return PinId{node.get() * 10 + 1}; }
  static PinId output(NodeId node) { return PinId{node.get() * 10 + 2}; }

  // Screen position of a pin's centre, or of a node's body away from its pins.
  Vec2 pinCenter(PinId pin) const {
    for (const NodeSpec& node : nodes) {
      for (const PinSpec& p : node.pins) {
        if (p.id == pin) {
          return state.view().toScreen(state.nodePosition(node.id) + p.rect.center());
        }
      }
    }
    return {};
  }
  Vec2 nodeBody(NodeId node) const { return state.view().toScreen(state.nodePosition(node) + Vec2{60.0f, 12.0f}); }

  FrameInput inputAt(Vec2 mouse) const {
    FrameInput input;
    input.canvas = canvas;
    input.mouse = mouse;
    return input;
  }

  // One frame: input, the scene, then the view's handlers in the view's order.
  FrameReport frame(const FrameInput& input) {
    FrameReport report;
    state.beginFrame(input);
    for (const NodeSpec& node : nodes) {
      const Vec2 position = state.beginNode(node.id);
      for (const PinSpec& pin : node.pins) {
        state.submitPin(pin.id, pin.kind, pin.rect.translated(position));
      }
      state.endNode(node.size);
    }
    for (const LinkSpec& link : links) {
      state.submitLink(LinkInfo{link.id, link.start, link.end, Color{}, 2.0f});
    }
    if (duringFrame) {
      duringFrame(state);
    }
    NodeId contextNode;
    LinkId contextLink;
    if (state.showNodeContextMenu(contextNode)) {
      report.contextNode = contextNode;
    } else if (state.showLinkContextMenu(contextLink)) {
      report.contextLink = contextLink;
    }
    handleNodeDeletion(report);
    handleCreate(report);
    handleLinkDeletion(report);
    state.endFrame();
    return report;
  }

  FrameReport frameAt(Vec2 mouse) { return frame(inputAt(mouse)); }

  // A press at `from`, moves in `steps` frames to `to`, and a release there: one report per frame.
  std::vector<FrameReport> drag(MouseButton button, Vec2 from, Vec2 to, int steps = 4) {
    std::vector<FrameReport> reports;
    FrameInput input = inputAt(from);
    input.button(button) = {true, true, false};
    reports.push_back(frame(input));
    for (int i = 1; i <= steps; ++i) {
      input = inputAt(from + (to - from) * (static_cast<float>(i) / steps));
      input.button(button) = {true, false, false};
      reports.push_back(frame(input));
    }
    input = inputAt(to);
    input.button(button) = {false, false, true};
    reports.push_back(frame(input));
    return reports;
  }

  std::vector<FrameReport> click(MouseButton button, Vec2 at) { return drag(button, at, at, 0); }

  FrameReport pressDelete() {
    FrameInput input = inputAt({790.0f, 590.0f});
    input.deletePressed = true;
    return frame(input);
  }

  std::vector<NodeId> selection() const {
    auto selected = state.selectedNodes();
    return {selected.begin(), selected.end()};
  }

  EditorState state;
  Rect canvas{{0.0f, 0.0f}, {800.0f, 600.0f}};
  std::vector<NodeSpec> nodes;
  std::vector<LinkSpec> links;
  std::set<NodeId> undeletable;                   // the view rejects these, as it does its mesh node
  bool linksAllowed = true;                       // the view's canLink
  std::function<void(EditorState&)> duringFrame;  // e.g. a context menu's delete

 private:
  void handleNodeDeletion(FrameReport& report) {
    if (state.beginDelete()) {
      NodeId id;
      while (state.queryDeletedNode(id)) {
        report.deletedNodes.push_back(id);
        if (undeletable.contains(id)) {
          state.rejectDeletedItem();
        } else if (state.acceptDeletedItem(true)) {
          std::erase_if(nodes, [&](const NodeSpec& n) { return n.id == id; });
          std::erase_if(
              links, [&](const LinkSpec& l) { return l.start.get() / 10 == id.get() || l.end.get() / 10 == id.get(); });
        }
      }
    }
    state.endDelete();
  }

  void handleCreate(FrameReport& report) {
    report.creating = state.beginCreate(Color{}, 1.0f);
    PinId start;
    PinId end;
    if (report.creating && state.queryNewLink(start, end)) {
      report.newLink = std::pair{start, end};
      if (linksAllowed) {
        report.accepted = state.acceptNewItem(kAcceptColor, 4.0f);
      } else {
        state.rejectNewItem(kRejectColor, 1.0f);
      }
    }
    state.endCreate();
  }

  void handleLinkDeletion(FrameReport& report) {
    if (state.beginDelete()) {
      LinkId id;
      while (state.queryDeletedLink(id)) {
        report.deletedLinks.push_back(id);
        if (state.acceptDeletedItem(true)) {
          std::erase_if(links, [&](const LinkSpec& l) { return l.id == id; });
        }
      }
    }
    state.endDelete();
  }
};

// Every node id and link id reported over several frames, in order.
inline std::vector<NodeId> allDeletedNodes(const std::vector<FrameReport>& reports) {
  std::vector<NodeId> ids;
  for (const FrameReport& r : reports) {
    ids.insert(ids.end(), r.deletedNodes.begin(), r.deletedNodes.end());
  }
  return ids;
}

}  // namespace norvale::node_editor::testing
