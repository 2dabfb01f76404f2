// The drawing layer of the canvas: reads Dear ImGui's input into a FrameInput, lets the caller draw
// nodes with ordinary ImGui calls in canvas units, draws bodies, links and overlays, and maps the
// vertices of the frame to the screen with the view's pan and zoom at end().
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "canvas.h"
#include "editor_access.h"
#include "imgui_conversions.h"

namespace norvale::node_editor {

namespace {

// Draw-list channels, back to front. Links run over node bodies but under node contents, so their
// ends stay visible over the body's padding up to the pins.
enum Channel { kBodies = 0, kLinks = 1, kContents = 2, kOverlay = 3, kChannelCount = 4 };

// ImGui culls items against the window's clip rectangle; in canvas units the visible area moves
// with the view, so culling is switched off inside the canvas and the real clip is set at end().
constexpr float kUnclipped = 1.0e7f;

FrameInput readInput(const Rect& canvas, bool hovered, bool focused, Vec2& lastMouse) {
  const ImGuiIO& io = ImGui::GetIO();
  FrameInput input;
  input.canvas = canvas;
  const bool mouseValid = ImGui::IsMousePosValid();
  if (mouseValid) {
    lastMouse = fromIm(io.MousePos);
  }
  input.mouse = lastMouse;
  input.hovered = hovered && mouseValid;
  for (int b = 0; b < 3; ++b) {
    input.buttons[b] = ButtonInput{io.MouseDown[b], io.MouseClicked[b], io.MouseReleased[b]};
  }
  input.wheel = input.hovered ? io.MouseWheel : 0.0f;
  input.ctrl = io.KeyCtrl;
  input.deletePressed = focused && !io.WantTextInput && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Delete), false);
  input.deltaTime = io.DeltaTime;
  input.dragThreshold = io.MouseDragThreshold;
  return input;
}

void drawGrid(ImDrawList* drawList, const Rect& canvas, const ViewTransform& view, const Style& style) {
  drawList->AddRectFilled(toIm(canvas.min), toIm(canvas.max), toU32(style.background));
  const float spacing = style.gridSpacing * view.zoom;
  if (spacing < 8.0f) {
    return;  // denser than this is noise, and costs a line every few pixels
  }
  const ImU32 color = toU32(style.grid);
  for (float x = std::fmod(view.pan.x, spacing); x < canvas.size().x; x += spacing) {
    drawList->AddLine(ImVec2(canvas.min.x + x, canvas.min.y), ImVec2(canvas.min.x + x, canvas.max.y), color);
  }
  for (float y = std::fmod(view.pan.y, spacing); y < canvas.size().y; y += spacing) {
    drawList->AddLine(ImVec2(canvas.min.x, canvas.min.y + y), ImVec2(canvas.max.x, canvas.min.y + y), color);
  }
}

void drawCurve(ImDrawList* drawList, const LinkCurve& curve, const Color& color, float thickness) {
  const auto& p = curve.points;
  drawList->AddBezierCubic(toIm(p[0]), toIm(p[1]), toIm(p[2]), toIm(p[3]), toU32(color), thickness);
}

// While the canvas is open, ImGui's cursor position is moved into canvas units too, so that
// widgets inside nodes are hovered and clicked where they are drawn.
void enterCanvasSpace(EditorContext::Canvas& c, const ViewTransform& view) {
  ImGui::PushClipRect(ImVec2(-kUnclipped, -kUnclipped), ImVec2(kUnclipped, kUnclipped), false);
  c.rangeStart = c.drawList->VtxBuffer.Size;
  ImGuiIO& io = ImGui::GetIO();
  c.screenMouse = io.MousePos;
  if (ImGui::IsMousePosValid(&io.MousePos)) {
    io.MousePos = toIm(view.toCanvas(fromIm(io.MousePos)));
  }
}

void leaveCanvasSpace(EditorContext::Canvas& c) {
  c.canvasRanges.emplace_back(c.rangeStart, c.drawList->VtxBuffer.Size);
  ImGui::PopClipRect();
  ImGui::GetIO().MousePos = c.screenMouse;
}

}  // namespace

void begin(const char* id, const ImVec2& size) {
  EditorContext& editor = requireEditor();
  EditorContext::Canvas& c = editor.canvas();
  assert(!c.active && "begin: the previous canvas was not ended");
  ImGui::BeginChild(id, size, false,
                    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoMove);
  const ImVec2 min = ImGui::GetCursorScreenPos();
  const ImVec2 room = ImGui::GetContentRegionAvail();
  const ImVec2 extent(std::max(room.x, 1.0f), std::max(room.y, 1.0f));  // a zero-sized button asserts
  // One item over the whole canvas takes the mouse, so ImGui neither drags the window nor lets
  // another widget see the clicks that the canvas interprets.
  ImGui::InvisibleButton("##canvas", extent, ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
  const bool hovered = ImGui::IsItemHovered();
  const bool focused = ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows);

  c.active = true;
  c.suspended = false;
  c.drawList = ImGui::GetWindowDrawList();
  c.screenRect = Rect{fromIm(min), fromIm(min) + fromIm(extent)};
  const ImVec2 clipMin = c.drawList->GetClipRectMin();
  const ImVec2 clipMax = c.drawList->GetClipRectMax();
  c.screenClip = ImVec4(std::max(clipMin.x, c.screenRect.min.x), std::max(clipMin.y, c.screenRect.min.y),
                        std::min(clipMax.x, c.screenRect.max.x), std::min(clipMax.y, c.screenRect.max.y));

  EditorState& state = editor.state();
  state.beginFrame(readInput(c.screenRect, hovered, focused, c.lastMouse));
  drawGrid(c.drawList, c.screenRect, state.view(), state.style());

  c.canvasRanges.clear();
  enterCanvasSpace(c, state.view());
  c.firstCommand = c.drawList->CmdBuffer.Size - 1;  // the command the clip push opened
  c.splitter.Split(c.drawList, kChannelCount);
  c.splitter.SetCurrentChannel(c.drawList, kContents);
}

void end() {
  EditorContext& editor = requireEditor();
  EditorContext::Canvas& c = editor.canvas();
  assert(c.active && !c.suspended && "end: needs begin, and resume after suspend");
  EditorState& state = editor.state();
  const Style& style = state.style();

  c.splitter.SetCurrentChannel(c.drawList, kLinks);
  for (const LinkInfo& link : state.links()) {
    if (auto curve = state.curveOf(link)) {
      const bool selected = state.isLinkSelected(link.id);
      const float thickness = link.thickness * (state.hoveredLink() == link.id ? 1.5f : 1.0f);
      drawCurve(c.drawList, *curve, selected ? style.selectedLink : link.color, thickness);
    }
  }
  c.splitter.SetCurrentChannel(c.drawList, kOverlay);
  if (auto dragged = state.draggedLink()) {
    drawCurve(c.drawList, dragged->curve, dragged->color, dragged->thickness);
  }
  if (auto area = state.selectionRect()) {
    c.drawList->AddRectFilled(toIm(area->min), toIm(area->max), toU32(style.selectionRectFill));
    c.drawList->AddRect(toIm(area->min), toIm(area->max), toU32(style.selectionRectBorder));
  }
  c.splitter.Merge(c.drawList);

  // Navigation asked for during the frame lands here, before the mapping, so the frame shows it.
  state.endFrame();
  leaveCanvasSpace(c);
  const ViewTransform& view = state.view();
  for (auto [first, last] : c.canvasRanges) {
    for (int i = first; i < last; ++i) {
      ImDrawVert& vertex = c.drawList->VtxBuffer[i];
      vertex.pos = toIm(view.toScreen(fromIm(vertex.pos)));
    }
  }
  // PopClipRect left the window's clip on a fresh command; everything before it is the canvas's.
  for (int i = c.firstCommand; i < c.drawList->CmdBuffer.Size - 1; ++i) {
    c.drawList->CmdBuffer[i].ClipRect = c.screenClip;
  }
  c.active = false;
  ImGui::EndChild();
}

void suspend() {
  EditorContext::Canvas& c = requireEditor().canvas();
  assert(c.active && !c.suspended && "suspend: needs an open, unsuspended canvas");
  leaveCanvasSpace(c);
  c.suspended = true;
}

void resume() {
  EditorContext& editor = requireEditor();
  EditorContext::Canvas& c = editor.canvas();
  assert(c.active && c.suspended && "resume without suspend");
  enterCanvasSpace(c, editor.state().view());
  c.suspended = false;
}

void beginNode(NodeId id) {
  EditorContext& editor = requireEditor();
  EditorContext::Canvas& c = editor.canvas();
  assert(c.active && !c.suspended && "beginNode outside the canvas");
  c.node = id;
  c.nodePosition = editor.state().beginNode(id);
  c.nodeFirstVertex = c.drawList->VtxBuffer.Size;
  ImGui::PushID(reinterpret_cast<void*>(static_cast<std::uintptr_t>(id.get())));
  ImGui::SetCursorScreenPos(toIm(c.nodePosition + editor.state().style().nodePadding));
  ImGui::BeginGroup();
}

void endNode() {
  EditorContext& editor = requireEditor();
  EditorContext::Canvas& c = editor.canvas();
  assert(c.node && "endNode without beginNode");
  ImGui::EndGroup();
  ImGui::PopID();
  EditorState& state = editor.state();
  const Style& style = state.style();
  const Vec2 contentEnd = fromIm(ImGui::GetItemRectMax());
  const Vec2 size{std::max(contentEnd.x - c.nodePosition.x, 0.0f) + style.nodePadding.x,
                  std::max(contentEnd.y - c.nodePosition.y, 0.0f) + style.nodePadding.y};
  const Vec2 moved = state.endNode(size);
  if (moved.x != 0.0f || moved.y != 0.0f) {
    // Placed only now that its size is known: move what was drawn at the provisional spot.
    for (int i = c.nodeFirstVertex; i < c.drawList->VtxBuffer.Size; ++i) {
      c.drawList->VtxBuffer[i].pos = toIm(fromIm(c.drawList->VtxBuffer[i].pos) + moved);
    }
  }
  const Vec2 position = c.nodePosition + moved;
  Color border = style.nodeBorder;
  float borderWidth = style.nodeBorderWidth;
  if (state.isNodeSelected(c.node)) {
    border = style.selectedNodeBorder;
    borderWidth = style.selectedNodeBorderWidth;
  } else if (state.hoveredNode() == c.node) {
    border = style.hoveredNodeBorder;
    borderWidth = style.hoveredNodeBorderWidth;
  }
  c.splitter.SetCurrentChannel(c.drawList, kBodies);
  c.drawList->AddRectFilled(toIm(position), toIm(position + size), toU32(style.nodeBackground), style.nodeRounding);
  c.drawList->AddRect(toIm(position), toIm(position + size), toU32(border), style.nodeRounding, 0, borderWidth);
  c.splitter.SetCurrentChannel(c.drawList, kContents);
  c.node = {};
}

void beginPin(PinId id, PinKind kind) {
  EditorContext::Canvas& c = requireEditor().canvas();
  assert(c.node && !c.pin && "beginPin belongs inside a node, outside another pin");
  c.pin = id;
  c.pinKind = kind;
  ImGui::BeginGroup();
}

void endPin() {
  EditorContext& editor = requireEditor();
  EditorContext::Canvas& c = editor.canvas();
  assert(c.pin && "endPin without beginPin");
  ImGui::EndGroup();
  editor.state().submitPin(c.pin, c.pinKind, Rect{fromIm(ImGui::GetItemRectMin()), fromIm(ImGui::GetItemRectMax())});
  c.pin = {};
}

}  // namespace norvale::node_editor
