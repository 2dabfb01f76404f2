// The drawing layer on a real Dear ImGui context without a window: input read from ImGui's IO,
// node contents measured from what was drawn, vertices mapped to the screen, popups in screen space.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cfloat>
#include <optional>

#include "editor_harness.h"
#include "node_editor/node_editor.h"

namespace norvale::node_editor::testing {
namespace {

const NodeId kA{1};
const NodeId kB{2};
const PinId kAOut{12};
const PinId kBIn{21};

class ImGuiCanvas : public ::testing::Test {
 protected:
  void SetUp() override {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1024.0f, 768.0f);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    editor_ = createEditor(Config{.settingsFile = {}});
  }
  void TearDown() override {
    destroyEditor(std::move(editor_));
    ImGui::DestroyContext();
  }

  // One frame with the mouse at `mouse`, the left and right buttons as given.
  void frame(ImVec2 mouse, bool left, bool right, float wheel = 0.0f) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = mouse;
    io.MouseDown[0] = left;
    io.MouseDown[1] = right;
    io.MouseWheel = wheel;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(1024.0f, 768.0f));
    ImGui::Begin("Nodes", nullptr, ImGuiWindowFlags_NoDecoration);
    setCurrentEditor(editor_.get());
    begin("My Editor", ImVec2(800.0f, 500.0f));
    drawNode(kA, kAOut, PinKind::Output);
    drawNode(kB, kBIn, PinKind::Input);
    handle();
    end();
    setCurrentEditor(nullptr);
    ImGui::End();
    ImGui::Render();
  }

  // A left of B, both laid out by one frame.
  void placeNodes() {
    setCurrentEditor(editor_.get());
    setNodePosition(kA, ImVec2(50.0f, 50.0f));
    setNodePosition(kB, ImVec2(400.0f, 250.0f));
    setCurrentEditor(nullptr);
    frame(ImVec2(900.0f, 700.0f), false, false);
  }

  void drawNode(NodeId node, PinId pin, PinKind kind) {
    beginNode(node);
    ImGui::Dummy(ImVec2(100.0f, 20.0f));
    beginPin(pin, kind);
    ImGui::Dummy(ImVec2(20.0f, 20.0f));
    endPin();
    pinRect[pin.get()] = {canvasToScreen(ImGui::GetItemRectMin()), canvasToScreen(ImGui::GetItemRectMax())};
    endNode();
  }

  void handle() {
    newLink.reset();
    accepted = false;
    if (beginCreate()) {
      PinId start;
      PinId end;
      if (queryNewLink(&start, &end)) {
        newLink = std::pair{start, end};
        accepted = acceptNewItem();
      }
    }
    endCreate();
    suspend();
    NodeId id;
    if (showNodeContextMenu(&id)) {
      contextNode = id;
      ImGui::OpenPopup("Node Context Menu");
    }
    popupPos.reset();
    if (ImGui::BeginPopup("Node Context Menu")) {
      ImGui::Text("menu");
      popupPos = ImGui::GetWindowPos();
      ImGui::EndPopup();
    }
    resume();
  }

  static ImVec2 center(const std::pair<ImVec2, ImVec2>& r) {
    return ImVec2((r.first.x + r.second.x) * 0.5f, (r.first.y + r.second.y) * 0.5f);
  }

  std::unique_ptr<EditorContext> editor_;
  std::map<std::uint64_t, std::pair<ImVec2, ImVec2>> pinRect;  // screen
  std::optional<std::pair<PinId, PinId>> newLink;
  bool accepted = false;
  std::optional<NodeId> contextNode;
  std::optional<ImVec2> popupPos;
};

TEST_F(ImGuiCanvas, LinkDraggedWithTheMouseIsAcceptedOnRelease) {
  placeNodes();
  frame(ImVec2(900.0f, 700.0f), false, false);  // hover state settles

  const ImVec2 from = center(pinRect[kAOut.get()]);
  const ImVec2 to = center(pinRect[kBIn.get()]);
  frame(from, true, false);
  frame(ImVec2((from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f), true, false);
  EXPECT_FALSE(newLink);
  frame(to, true, false);
  EXPECT_EQ(newLink, (std::pair{kAOut, kBIn}));
  EXPECT_FALSE(accepted);
  frame(to, false, false);
  EXPECT_EQ(newLink, (std::pair{kAOut, kBIn}));
  EXPECT_TRUE(accepted);
}

TEST_F(ImGuiCanvas, RightClickOpensThePopupAtTheCursorOnScreen) {
  placeNodes();
  // Zoom out first so that canvas and screen coordinates differ.
  frame(ImVec2(300.0f, 200.0f), false, false, -2.0f);
  frame(ImVec2(300.0f, 200.0f), false, false);
  const ImVec2 onB(pinRect[kBIn.get()].first.x + 30.0f, pinRect[kBIn.get()].first.y - 10.0f);
  frame(onB, false, true);
  frame(onB, false, false);
  EXPECT_EQ(contextNode, kB);
  ASSERT_TRUE(popupPos);
  EXPECT_NEAR(popupPos->x, onB.x, 1.0f);
  EXPECT_NEAR(popupPos->y, onB.y, 1.0f);
}

TEST_F(ImGuiCanvas, NodeBodyIsDrawnWhereTheViewMapsIt) {
  placeNodes();
  frame(ImVec2(250.0f, 180.0f), false, false, 3.0f);  // zoom in around a point
  frame(ImVec2(250.0f, 180.0f), false, false);

  setCurrentEditor(editor_.get());
  const ImVec2 min = canvasToScreen(getNodePosition(kB));
  const ImVec2 size = getNodeSize(kB);
  const ImVec2 max = canvasToScreen(ImVec2(getNodePosition(kB).x + size.x, getNodePosition(kB).y + size.y));
  const ImU32 body = ImGui::ColorConvertFloat4ToU32(ImVec4(getStyle().nodeBackground.r, getStyle().nodeBackground.g,
                                                           getStyle().nodeBackground.b, getStyle().nodeBackground.a));
  setCurrentEditor(nullptr);
  // Content: a 100 wide header and a pin below it, plus padding on both sides.
  EXPECT_NEAR(size.x, 100.0f + 16.0f, 0.5f);
  EXPECT_GT(size.y, 40.0f + 16.0f);

  // The node body's vertices (solid, without the anti-aliasing fringe) span the mapped rectangle.
  ImVec2 lo(FLT_MAX, FLT_MAX);
  ImVec2 hi(-FLT_MAX, -FLT_MAX);
  const ImDrawData* data = ImGui::GetDrawData();
  for (int l = 0; l < data->CmdListsCount; ++l) {
    for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
      if (v.col == body && v.pos.x > 300.0f) {  // node B lies right of node A
        lo = ImVec2(std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y));
        hi = ImVec2(std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y));
      }
    }
  }
  EXPECT_NEAR(lo.x, min.x, 1.5f);
  EXPECT_NEAR(lo.y, min.y, 1.5f);
  EXPECT_NEAR(hi.x, max.x, 1.5f);
  EXPECT_NEAR(hi.y, max.y, 1.5f);
}

}  // namespace
}  // namespace norvale::node_editor::testing
