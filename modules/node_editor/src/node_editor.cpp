// Editor contexts, the current editor, and the node-editor operations that only forward to the
// current editor's state.
#include "node_editor/node_editor.h"

#include <cassert>

#include "canvas.h"
#include "editor_access.h"
#include "imgui_conversions.h"

namespace norvale::node_editor {

namespace {

// Borrowed: the caller owns the context and unsets it (destroyEditor does) before destroying it.
EditorContext* current = nullptr;

// Every forwarding call below goes through here, so each one needs setCurrentEditor to have been
// called first.
EditorState& state() {
  return requireEditor().state();
}

}  // namespace

// Only settingsFile is taken from the config; the state loads that file as it is built.
EditorContext::EditorContext(const Config& config)
    : state_(std::make_unique<EditorState>(EditorConfig{.settingsFile = config.settingsFile})),
      canvas_(std::make_unique<Canvas>()) {}

// Destroying the state runs its destructor, which saves the view state file.
EditorContext::~EditorContext() = default;

EditorContext& requireEditor() {
  assert(current && "no current node editor: call setCurrentEditor first");
  return *current;
}

std::unique_ptr<EditorContext> createEditor(const Config& config) {
  return std::make_unique<EditorContext>(config);
}

// The current pointer is cleared before the parameter goes out of scope at return, which destroys
// the context and saves its file.
void destroyEditor(std::unique_ptr<EditorContext> editor) {
  if (current == editor.get()) {
    current = nullptr;
  }
}

// Not checked; passing null leaves no current editor.
void setCurrentEditor(EditorContext* editor) {
  current = editor;
}

EditorContext* currentEditor() {
  return current;
}

void pushStyleVar(StyleVar var, const ImVec2& value) {
  state().pushStyleVar(var, fromIm(value));
}
void popStyleVar(int count) {
  state().popStyleVar(count);
}
Style& getStyle() {
  return state().style();
}

ImVec2 getNodePosition(NodeId id) {
  return toIm(state().nodePosition(id));
}
ImVec2 getNodeSize(NodeId id) {
  return toIm(state().nodeSize(id));
}
void setNodePosition(NodeId id, const ImVec2& position) {
  state().setNodePosition(id, fromIm(position));
}

// The link is only queued for this frame; the result is always true.
bool link(LinkId id, PinId startPin, PinId endPin, const ImVec4& color, float thickness) {
  state().submitLink(LinkInfo{id, startPin, endPin, fromIm(color), thickness});
  return true;
}

void centerNodeOnScreen(NodeId id) {
  state().centerNodeOnScreen(id);
}
void navigateToContent(float duration) {
  state().navigateToContent(duration);
}

bool beginCreate(const ImVec4& color, float thickness) {
  return state().beginCreate(fromIm(color), thickness);
}

// Both out-parameters must be non-null; the state writes through them.
bool queryNewLink(PinId* startId, PinId* endId) {
  assert(startId && endId && "queryNewLink writes both ids");
  return state().queryNewLink(*startId, *endId);
}

bool acceptNewItem(const ImVec4& color, float thickness) {
  return state().acceptNewItem(fromIm(color), thickness);
}
void rejectNewItem(const ImVec4& color, float thickness) {
  state().rejectNewItem(fromIm(color), thickness);
}
void endCreate() {
  state().endCreate();
}

bool beginDelete() {
  return state().beginDelete();
}

bool queryDeletedNode(NodeId* id) {
  assert(id && "queryDeletedNode writes the id");
  return state().queryDeletedNode(*id);
}

bool queryDeletedLink(LinkId* id) {
  assert(id && "queryDeletedLink writes the id");
  return state().queryDeletedLink(*id);
}

bool acceptDeletedItem(bool deleteDependencies) {
  return state().acceptDeletedItem(deleteDependencies);
}
void rejectDeletedItem() {
  state().rejectDeletedItem();
}
void endDelete() {
  state().endDelete();
}
bool deleteNode(NodeId id) {
  return state().deleteNode(id);
}
bool deleteLink(LinkId id) {
  return state().deleteLink(id);
}

bool showNodeContextMenu(NodeId* id) {
  assert(id && "showNodeContextMenu writes the id");
  return state().showNodeContextMenu(*id);
}

bool showLinkContextMenu(LinkId* id) {
  assert(id && "showLinkContextMenu writes the id");
  return state().showLinkContextMenu(*id);
}

bool showBackgroundContextMenu() {
  return state().showBackgroundContextMenu();
}

// The span covers exactly capacity ids; a null buffer is allowed only with a capacity of zero.
int getSelectedNodes(NodeId* nodes, int capacity) {
  assert((nodes || capacity == 0) && capacity >= 0 && "getSelectedNodes needs a buffer of `capacity` ids");
  return state().selectedNodes(std::span<NodeId>(nodes, static_cast<std::size_t>(capacity)));
}

void selectNode(NodeId id, bool append) {
  state().selectNode(id, append);
}
void clearSelection() {
  state().clearSelection();
}
bool isNodeSelected(NodeId id) {
  return state().isNodeSelected(id);
}

// Both conversions use the current view, which may be partway through a navigation animation.
ImVec2 screenToCanvas(const ImVec2& screen) {
  return toIm(state().view().toCanvas(fromIm(screen)));
}
ImVec2 canvasToScreen(const ImVec2& canvas) {
  return toIm(state().view().toScreen(fromIm(canvas)));
}

}  // namespace norvale::node_editor
