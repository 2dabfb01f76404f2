// Orvessa's node-editor canvas on Dear ImGui: editor contexts, the canvas, nodes, pins, links,
// pin pivot styles, create and delete queries, context-menu queries, selection and navigation.
// It owns positions, hit testing and the view; it never knows the caller's graph. The caller
// submits its nodes, pins and links every frame and then asks what the user did.
//
//   setCurrentEditor(editor);
//   begin("My Editor", size);
//     beginNode(id); ... beginPin(pinId, PinKind::Input); ImGui::Text(...); endPin(); ... endNode();
//     link(linkId, startPin, endPin, colour, 2.0f);            every link, every frame
//     if (beginCreate()) { if (queryNewLink(&a, &b)) { if (ok) { if (acceptNewItem()) ...; } else rejectNewItem(); } }
//     endCreate();
//     if (beginDelete()) { while (queryDeletedNode(&n)) { if (acceptDeletedItem()) ...; } }
//     endDelete();
//   end();
//   setCurrentEditor(nullptr);
//
// Between begin and end, ImGui positions (GetCursorScreenPos, item rectangles, draw-list
// coordinates, the mouse position) are canvas units; the canvas maps what was drawn to the screen
// at end(). suspend()/resume() bracket code that must work in screen space: popups and tooltips.
//
// The user: left click selects a node or link (Ctrl toggles), left drag moves the selected nodes,
// draws a link out of a pin, or on empty canvas a selection rectangle; a left click on empty
// canvas clears the selection. Right click (no drag) asks for a context menu, right drag pans;
// the wheel zooms around the cursor; Delete deletes the selection. The canvas ignores the middle
// button, which belongs to the 3D view's orbit.
#pragma once

#include <imgui.h>

#include <filesystem>
#include <memory>

#include "node_editor/editor_state.h"
#include "node_editor/ids.h"
#include "node_editor/style.h"

namespace norvale::node_editor {

struct Config {
  // Where the view state (pan, zoom, node positions) is kept between runs, relative to the working
  // directory; empty keeps nothing.
  std::filesystem::path settingsFile = "NodeEditor.json";
};

class EditorContext {
 public:
  explicit EditorContext(const Config& config);
  ~EditorContext();  // writes the view state file
  EditorContext(const EditorContext&) = delete;
  EditorContext& operator=(const EditorContext&) = delete;

  EditorState& state() { return *state_; }

  struct Canvas;  // the drawing layer's per-frame bookkeeping
  Canvas& canvas() { return *canvas_; }

 private:
  std::unique_ptr<EditorState> state_;
  std::unique_ptr<Canvas> canvas_;
};

// Contexts. The view state file is read here when present and valid; a damaged file is ignored.
std::unique_ptr<EditorContext> createEditor(const Config& config = {});
void destroyEditor(std::unique_ptr<EditorContext> editor);  // unsets it if current, then saves
void setCurrentEditor(EditorContext* editor);
EditorContext* currentEditor();

// Canvas. `size` of 0 in an axis takes the remaining room of the window in that axis.
void begin(const char* id, const ImVec2& size = ImVec2(0.0f, 0.0f));
void end();

// Nodes and pins. What is drawn between beginNode and endNode makes the node's size; what is drawn
// between beginPin and endPin makes the pin's area, where links attach and start.
void beginNode(NodeId id);
void endNode();
void beginPin(PinId id, PinKind kind);
void endPin();

void pushStyleVar(StyleVar var, const ImVec2& value);
void popStyleVar(int count = 1);
Style& getStyle();

ImVec2 getNodePosition(NodeId id);  // canvas units, top-left, as of the previous layout
ImVec2 getNodeSize(NodeId id);      // as drawn in the previous frame (or this one, after endNode)
void setNodePosition(NodeId id, const ImVec2& position);

// Links must be submitted every frame to stay visible.
bool link(LinkId id, PinId startPin, PinId endPin, const ImVec4& color = ImVec4(1, 1, 1, 1), float thickness = 1.0f);

// Navigation.
void centerNodeOnScreen(NodeId id);
void navigateToContent(float duration = -1.0f);  // -1: the default animation; 0: immediately

// Creating links.
bool beginCreate(const ImVec4& color = ImVec4(1, 1, 1, 1), float thickness = 1.0f);
bool queryNewLink(PinId* startId, PinId* endId);
bool acceptNewItem(const ImVec4& color = ImVec4(1, 1, 1, 1), float thickness = 1.0f);
void rejectNewItem(const ImVec4& color = ImVec4(1, 0, 0, 1), float thickness = 1.0f);
void endCreate();

// Deleting.
bool beginDelete();
bool queryDeletedNode(NodeId* id);
bool queryDeletedLink(LinkId* id);
bool acceptDeletedItem(bool deleteDependencies = true);
void rejectDeletedItem();
void endDelete();
bool deleteNode(NodeId id);
bool deleteLink(LinkId id);

// Context menus and screen space.
bool showNodeContextMenu(NodeId* id);
bool showLinkContextMenu(LinkId* id);
bool showBackgroundContextMenu();
void suspend();
void resume();

// Selection.
int getSelectedNodes(NodeId* nodes, int capacity);
void selectNode(NodeId id, bool append = false);
void clearSelection();
bool isNodeSelected(NodeId id);

// Conversions for callers that mix the two spaces.
ImVec2 screenToCanvas(const ImVec2& screen);
ImVec2 canvasToScreen(const ImVec2& canvas);

}  // namespace norvale::node_editor
