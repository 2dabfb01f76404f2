/*
 * Drives the node view under a real window through ImGui and reads the results back from its draw
 * lists. frame() sets ImGui's input from a GuiInput, then runs NewFrame, the view's evaluate and
 * draw, and Render. Gestures such as click, drag and pressDelete are short series of frames, and
 * idle repeats frames with the mouse held still. glyphQuads finds font glyphs among the drawn
 * vertices by their texture corners, drawnText joins them into text runs, and findText and locate
 * turn those runs into screen rectangles. SetUp builds a temporary working directory, window,
 * ImGui context and view, and mouse carries the last position from one call to the next.
 */
#include "node_view/node_view_harness.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include <glm/trigonometric.hpp>

#include "mesh/mesh.h"
#include "support/glfw_window.h"
#include "support/x_session.h"
#include "window/dpi_handler.h"
#include "window/window_input.h"

namespace node_view_testing {

namespace {

// The slot of io.KeysDown that stands for Delete; GLFW's key code, as the GLFW backend would map it.
constexpr int kDeleteKey = GLFW_KEY_DELETE;
constexpr float kFrameSeconds = 1.0f / 60.0f;
// Text lines further apart than this many blanks are two texts.
constexpr float kMaxBlanksInRun = 6.0f;

struct GlyphQuad {
  const ImFontGlyph* glyph;
  ImRect rect;
  ImVec2 origin;  // pen position of the glyph on its baseline row
  float scale;    // drawn size over the font's size
};

// A quad of four vertices carrying exactly one glyph's texture corners, in the order ImFont draws them.
std::vector<GlyphQuad> glyphQuads(const ImDrawList& list, const ImFont& font) {
  // Visible glyphs keyed by their top-left texture corner; invisible glyphs draw no quad and are
  // left out, and of two glyphs sharing a corner only the first is kept.
  std::map<std::pair<float, float>, const ImFontGlyph*> byCorner;
  for (const ImFontGlyph& glyph : font.Glyphs) {
    if (glyph.Visible) {
      byCorner.emplace(std::pair{glyph.U0, glyph.V0}, &glyph);
    }
  }
  std::vector<GlyphQuad> quads;
  const ImVector<ImDrawVert>& v = list.VtxBuffer;
  // Slides a window of four vertices along the buffer and stops once fewer than four are left.
  for (int i = 0; i + 3 < v.Size;) {
    auto found = byCorner.find({v[i].uv.x, v[i].uv.y});
    const ImFontGlyph* g = found != byCorner.end() ? found->second : nullptr;
    // The other corners must follow as top-right, bottom-right and bottom-left, and the glyph must
    // have width so that the scale below can divide by it.
    const bool isGlyph = g != nullptr && v[i + 1].uv.x == g->U1 && v[i + 1].uv.y == g->V0 && v[i + 2].uv.x == g->U1 &&
                         v[i + 2].uv.y == g->V1 && v[i + 3].uv.x == g->U0 && v[i + 3].uv.y == g->V1 && g->X1 > g->X0;
    if (!isGlyph) {
      // Not a glyph: move on by one vertex, since other shapes have other vertex counts and a
      // glyph may start at any index.
      ++i;
      continue;
    }
    const ImRect rect(v[i].pos, v[i + 2].pos);
    // E.g. a glyph spanning X0 1 to X1 7 drawn 12 pixels wide has scale 2, and with rect.Min.x 105
    // its pen origin x is 105 - 1 * 2 = 103.
    const float scale = rect.GetWidth() / (g->X1 - g->X0);
    quads.push_back({g, rect, ImVec2(rect.Min.x - g->X0 * scale, rect.Min.y - g->Y0 * scale), scale});
    i += 4;
  }
  return quads;
}

bool isBlank(char c) {
  return c == ' ';
}

}  // namespace

// Union of all glyph boxes; the run must have at least one, since front() is read.
ImRect TextRun::bounds() const {
  ImRect all(glyphs.front());
  for (const ImRect& r : glyphs) {
    all.Add(r);
  }
  return all;
}

std::vector<TextRun> drawnText(const ImGuiWindow& window) {
  // The first font's glyphs and blank width are used for every window.
  const ImFont& font = *ImGui::GetIO().Fonts->Fonts[0];
  const float blank = font.FindGlyph(' ')->AdvanceX;
  std::vector<TextRun> runs;
  const GlyphQuad* previous = nullptr;
  const std::vector<GlyphQuad> quads = glyphQuads(*window.DrawList, font);
  for (const GlyphQuad& quad : quads) {
    bool continues = false;
    float blanks = 0.0f;
    // A glyph continues the run only on the same baseline, within half a pixel, and at most six
    // blanks after the previous pen position.
    if (previous != nullptr && std::fabs(quad.origin.y - previous->origin.y) < 0.5f) {
      const float penAfter = previous->origin.x + previous->glyph->AdvanceX * previous->scale;
      // E.g. pen after the previous glyph at 100, next origin at 121, and a blank 7 wide at scale
      // 1 give 3 blanks; a gap rounding to 7 or to below 0 starts a new run.
      blanks = std::round((quad.origin.x - penAfter) / (blank * quad.scale));
      continues = blanks >= 0.0f && blanks <= kMaxBlanksInRun;
    }
    if (!continues) {
      runs.emplace_back();
    } else {
      // Each blank inferred from the gap gets a box from the previous glyph's right edge to this
      // one's left, so text and glyphs keep the same length, which findText relies on.
      for (int b = 0; b < static_cast<int>(blanks); ++b) {
        runs.back().text += ' ';
        runs.back().glyphs.emplace_back(previous->rect.Max.x, quad.rect.Min.y, quad.rect.Min.x, quad.rect.Max.y);
      }
    }
    runs.back().text += static_cast<char>(quad.glyph->Codepoint);
    runs.back().glyphs.push_back(quad.rect);
    previous = &quad;
  }
  return runs;
}

std::optional<ImRect> findText(const ImGuiWindow& window, std::string_view text) {
  for (const TextRun& run : drawnText(window)) {
    // Tries every occurrence and accepts the first one bounded by a blank or by the run's ends, so
    // "Delete" matches in "Delete Multiply" but "Edit" does not match in "Edits".
    for (std::size_t at = run.text.find(text); at != std::string::npos; at = run.text.find(text, at + 1)) {
      const std::size_t end = at + text.size();
      if ((at == 0 || isBlank(run.text[at - 1])) && (end == run.text.size() || isBlank(run.text[end]))) {
        ImRect rect(run.glyphs[at]);
        for (std::size_t i = at; i < end; ++i) {
          rect.Add(run.glyphs[i]);
        }
        return rect;
      }
    }
  }
  return std::nullopt;
}

bool drawnInColor(const ImGuiWindow& window, const ImVec4& color) {
  // True when any vertex of the window carries exactly this packed colour.
  const ImU32 packed = ImGui::ColorConvertFloat4ToU32(color);
  const ImVector<ImDrawVert>& vertices = window.DrawList->VtxBuffer;
  return std::any_of(vertices.begin(), vertices.end(), [&](const ImDrawVert& v) { return v.col == packed; });
}

void NodeViewTest::SetUp() {
  // Headless EGL for the device even though DISPLAY names the X server the window lives on.
  setenv("EGL_PLATFORM", "surfaceless", 1);

  previousDirectory = std::filesystem::current_path();
  // mkdtemp fills in the Xs; data is linked in and becomes reachable from the new working
  // directory, which TearDown restores.
  std::string pattern = (std::filesystem::temp_directory_path() / "node_view_test_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  workDirectory = pattern;
  std::filesystem::create_directory_symlink(std::filesystem::path(ORVESSA_SOURCE_DIR) / "data", workDirectory / "data");
  std::filesystem::current_path(workDirectory);

  const char* display = std::getenv("DISPLAY");
  ASSERT_TRUE(testsupport::createWindow(factory, 1000, 500, "Orvessa node view test"))
      << "needs an X server: DISPLAY=" << (display != nullptr ? display : "(unset)");
  glfwWindow = factory.getWindow();
  glfwPollEvents();
  WindowInput& input = WindowInput::create(glfwWindow);

  gui = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  // Delete and Enter map to the GLFW codes that frame() writes into KeysDown.
  io.KeyMap[ImGuiKey_Delete] = kDeleteKey;
  io.KeyMap[ImGuiKey_Enter] = GLFW_KEY_ENTER;
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  // Builds the font atlas, which ImGui needs before its first NewFrame; the pixels are not used
  // here.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  DpiHandler::create();

  // Recovery copies of projects without a file go to the user's state folder: here, one of the test's.
  setenv("XDG_STATE_HOME", (workDirectory / "state").c_str(), 1);
  // The view's clock reads the fixture's now, so a test sets the time by assigning it.
  view = std::make_unique<NodeView>(NodeMenuContext{&camera, &input}, [this] { return now; });
  input.publishCurrentSize();
  view->init();
  // The first frame centres the mesh node and fits the view; the second draws what that settled.
  idle(2);
}

// Takes things down in the reverse order of SetUp: the view before the ImGui context, and the
// window last.
void NodeViewTest::TearDown() {
  if (view) {
    view->release();
    view.reset();
  }
  DpiHandler::destroy();
  if (gui != nullptr) {
    ImGui::DestroyContext(gui);
  }
  WindowInput::destroy();
  factory.destroyWindow();
  if (!workDirectory.empty()) {
    std::filesystem::current_path(previousDirectory);
    std::filesystem::remove_all(workDirectory);
  }
}

void NodeViewTest::frame(const GuiInput& input) {
  glfwPollEvents();
  int width = 0;
  int height = 0;
  glfwGetWindowSize(glfwWindow, &width, &height);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  io.DeltaTime = kFrameSeconds;
  io.MousePos = input.mouse;
  io.MouseDown[ImGuiMouseButton_Left] = input.left;
  io.MouseDown[ImGuiMouseButton_Right] = input.right;
  io.MouseWheel = input.wheel;
  // All keys are cleared every frame, so a key is down only in frames whose input names it, and
  // the next frame releases it.
  std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
  io.KeysDown[kDeleteKey] = input.deleteKey;
  // A negative key means no key.
  if (input.key >= 0) {
    io.KeysDown[input.key] = true;
  }
  io.KeyCtrl = input.ctrl;
  io.KeyShift = input.shift;
  io.AddInputCharactersUTF8(input.typed.c_str());
  // Kept so that later frames and gestures start where this one left the mouse.
  mouse = input.mouse;

  ImGui::NewFrame();
  // The graph is evaluated before it is drawn, in every frame.
  view->evaluate();
  view->draw();
  ImGui::Render();
}

void NodeViewTest::idle(int frames) {
  for (int i = 0; i < frames; ++i) {
    frame({.mouse = mouse});
  }
}

// Hover, press, release, then one idle frame; any button other than left presses right.
void NodeViewTest::click(ImVec2 at, int button) {
  const bool left = button == ImGuiMouseButton_Left;
  frame({.mouse = at});
  frame({.mouse = at, .left = left, .right = !left});
  frame({.mouse = at});
  idle();
}

void NodeViewTest::drag(ImVec2 from, ImVec2 to) {
  pressAndMove(from, to);
  release();
}

// Hovers at from, then holds the button for five frames at t = 0, 0.25, 0.5, 0.75 and 1; e.g. from
// (0, 0) to (40, 80) passes (10, 20). The button stays down until release().
void NodeViewTest::pressAndMove(ImVec2 from, ImVec2 to) {
  frame({.mouse = from});
  constexpr int kSteps = 4;
  for (int step = 0; step <= kSteps; ++step) {
    const float t = static_cast<float>(step) / kSteps;
    frame({.mouse = ImVec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t), .left = true});
  }
}

// One frame with no button at the last position lets go.
void NodeViewTest::release() {
  frame({.mouse = mouse});
  idle();
}

void NodeViewTest::pressDelete() {
  frame({.mouse = mouse, .deleteKey = true});
  frame({.mouse = mouse});
  idle();
}

void NodeViewTest::pressShortcut(char letter, bool shift) {
  frame({.mouse = mouse, .ctrl = true, .shift = shift});
  frame({.mouse = mouse, .key = letter, .ctrl = true, .shift = shift});
  frame({.mouse = mouse});
  idle();
}

void NodeViewTest::typeLine(const std::string& text) {
  frame({.mouse = mouse, .typed = text});
  frame({.mouse = mouse, .key = GLFW_KEY_ENTER});
  frame({.mouse = mouse});
  idle();
}

Node* NodeViewTest::clickMenuItem(const char* menu, const char* item) {
  const std::optional<ImRect> title = findText(*window("Nodes"), menu);
  if (!title) {
    ADD_FAILURE() << "no menu \"" << menu << "\" in the menu bar";
    return nullptr;
  }
  click(title->GetCenter());
  ImGuiWindow* popup = topPopup();
  const std::optional<ImRect> entry = popup != nullptr ? findText(*popup, item) : std::nullopt;
  if (!entry) {
    ADD_FAILURE() << "no item \"" << item << "\" in the menu \"" << menu << "\"";
    return nullptr;
  }
  // The new node is taken as the last vertex; the result is null when the count did not grow by
  // exactly one.
  const std::size_t before = boost::num_vertices(view->graph().graph());
  click(entry->GetCenter());
  const NodeGraphStorage& graph = view->graph().graph();
  return boost::num_vertices(graph) == before + 1 ? graph[boost::num_vertices(graph) - 1].get() : nullptr;
}

ImGuiWindow* NodeViewTest::openContextMenu(const Node& node) {
  click(titleOnScreen(node), ImGuiMouseButton_Right);
  return topPopup();
}

ImGuiWindow* NodeViewTest::canvasWindow() {
  ImGuiWindow* nodes = window("Nodes");
  for (ImGuiWindow* w : GImGui->Windows) {
    // The canvas is the child of the Nodes window whose name holds the editor's part.
    if (w->ParentWindow == nodes && std::strstr(w->Name, "/My Editor_") != nullptr) {
      return w;
    }
  }
  return nullptr;
}

ImGuiWindow* NodeViewTest::topPopup() {
  const ImVector<ImGuiPopupData>& open = GImGui->OpenPopupStack;
  return open.empty() ? nullptr : open.back().Window;
}

ImRect NodeViewTest::canvasClip() {
  ImGuiWindow* canvas = canvasWindow();
  if (canvas == nullptr) {
    return ImRect();
  }
  ImRect visible = canvas->Rect();
  visible.ClipWith(canvas->ClipRect);
  return visible;
}

std::optional<NodeOnScreen> NodeViewTest::locate(const Node& node) const {
  ImGuiWindow* canvas = canvasWindow();
  if (canvas == nullptr) {
    return std::nullopt;
  }
  const std::vector<TextRun> runs = drawnText(*canvas);
  const NodeGraphStorage& graph = view->graph().graph();
  std::size_t next = 0;
  // Walks the vertices in order with the canvas runs alongside, reading each node as its title run
  // followed by one run per input, then one per output; this relies on the canvas drawing nodes in
  // vertex order.
  for (NodeVertex v = 0; v < boost::num_vertices(graph); ++v) {
    const Node& drawn = *graph[v];
    // The node's title, then one line per pin.
    while (next < runs.size() && runs[next].text != drawn.name) {
      ++next;
    }
    if (next + drawn.inputs.size() + drawn.outputs.size() >= runs.size()) {
      return std::nullopt;
    }
    if (&drawn != &node) {
      next += 1 + drawn.inputs.size() + drawn.outputs.size();
      continue;
    }
    NodeOnScreen found;
    found.title = runs[next].bounds();
    found.bounds = found.title;
    for (std::size_t i = 1; i <= node.inputs.size() + node.outputs.size(); ++i) {
      const ImRect line = runs[next + i].bounds();
      found.bounds.Add(line);
      (i <= node.inputs.size() ? found.inputs : found.outputs).push_back(line);
    }
    return found;
  }
  return std::nullopt;
}

ImVec2 NodeViewTest::pinOnScreen(const Node& node, const std::string& pinName, PinKind kind) const {
  const std::optional<NodeOnScreen> where = locate(node);
  const std::vector<Pin>& pins = kind == PinKind::Input ? node.inputs : node.outputs;
  for (std::size_t i = 0; where && i < pins.size(); ++i) {
    if (pins[i].name == pinName) {
      return (kind == PinKind::Input ? where->inputs : where->outputs)[i].GetCenter();
    }
  }
  ADD_FAILURE() << "pin \"" << pinName << "\" of node " << node.id << " not found on screen";
  return ImVec2(-FLT_MAX, -FLT_MAX);
}

ImVec2 NodeViewTest::titleOnScreen(const Node& node) const {
  const std::optional<NodeOnScreen> where = locate(node);
  if (!where) {
    ADD_FAILURE() << "node " << node.id << " not found on screen";
    return ImVec2(-FLT_MAX, -FLT_MAX);
  }
  return where->title.GetCenter();
}

void NodeViewTest::showAllNodes() {
  const NodeGraphStorage& graph = view->graph().graph();
  // Up to 12 rounds: while any node is not wholly inside the canvas, one wheel step down at the
  // canvas centre, then a frame.
  for (int attempt = 0; attempt < 12; ++attempt) {
    const ImRect visible = canvasClip();
    bool allVisible = true;
    for (NodeVertex v = 0; v < boost::num_vertices(graph); ++v) {
      const std::optional<NodeOnScreen> where = locate(*graph[v]);
      allVisible = allVisible && where && visible.Contains(where->bounds);
    }
    if (allVisible) {
      return;
    }
    frame({.mouse = visible.GetCenter(), .wheel = -1.0f});
    idle();
  }
  ADD_FAILURE() << "the nodes do not fit on the canvas";
}

ImVec2 NodeViewTest::emptyCanvasPoint() const {
  const ImRect visible = canvasClip();
  const NodeGraphStorage& graph = view->graph().graph();
  constexpr float kClearance = 12.0f;
  // Scans an 8 pixel grid inset by 4, row by row, for the first point outside every located node's
  // box grown by 12; after a failure it returns the canvas centre.
  for (float y = visible.Min.y + 4.0f; y < visible.Max.y; y += 8.0f) {
    for (float x = visible.Min.x + 4.0f; x < visible.Max.x; x += 8.0f) {
      bool clear = true;
      for (NodeVertex v = 0; clear && v < boost::num_vertices(graph); ++v) {
        std::optional<NodeOnScreen> where = locate(*graph[v]);
        if (where) {
          where->bounds.Expand(kClearance);
          clear = !where->bounds.Contains(ImVec2(x, y));
        }
      }
      if (clear) {
        return ImVec2(x, y);
      }
    }
  }
  ADD_FAILURE() << "no empty spot on the canvas";
  return visible.GetCenter();
}

std::vector<const Link*> NodeViewTest::linksInto(const Pin& input) const {
  std::vector<const Link*> found;
  const NodeGraphStorage& graph = view->graph().graph();
  for (LinkEdge edge : boost::make_iterator_range(boost::edges(graph))) {
    if (graph[edge].endPin == &input) {
      found.push_back(&graph[edge]);
    }
  }
  return found;
}

int NodeViewTest::selectedCount() const {
  const NodeGraphStorage& graph = view->graph().graph();
  int count = 0;
  for (NodeVertex v = 0; v < boost::num_vertices(graph); ++v) {
    count += graph[v]->selected ? 1 : 0;
  }
  return count;
}

// Swaps in a new view on the same window, ImGui context and input; an empty project skips opening
// and counts as opened.
bool NodeViewTest::restartWith(std::string_view project) {
  view->release();
  view.reset();
  WindowInput& input = WindowInput::get();
  view = std::make_unique<NodeView>(NodeMenuContext{&camera, &input}, [this] { return now; });
  input.publishCurrentSize();
  view->init();
  const bool opened = project.empty() || view->openProject(project);
  view->offerRecovery();
  // Laid out, then a recovery question opens and shows.
  idle(3);
  return opened;
}

void NodeViewTest::answerPopup(const char* about, const char* button) {
  ImGuiWindow* popup = topPopup();
  // An ASSERT in a void function returns from it, so no click follows a missing popup or button.
  ASSERT_NE(popup, nullptr) << "no question about \"" << about << "\"";
  ASSERT_TRUE(findText(*popup, about)) << "the question does not show \"" << about << "\"";
  const std::optional<ImRect> place = findText(*popup, button);
  ASSERT_TRUE(place) << "no \"" << button << "\"";
  click(place->GetCenter());
}

}  // namespace node_view_testing

namespace node_view_testing {

glm::vec3 NodeViewTest::meshPoint(Node& meshNode) {
  const auto mesh = std::static_pointer_cast<const Mesh>(meshNode.findOutput("mesh")->data);
  // Centroid of the first triangle: e.g. corners (0,0,0), (3,0,0) and (0,3,0) give (1,1,0).
  const MeshArrays arrays = mesh->elements.arrays();
  glm::vec3 sum(0.0f);
  for (int corner = 0; corner < 3; ++corner) {
    sum += arrays._positions[arrays._triangleIndices[static_cast<std::size_t>(corner)]];
  }
  return sum / 3.0f;
}

glm::vec2 NodeViewTest::onScreen(glm::vec3 point) {
  const ImVec2 size = ImGui::GetIO().DisplaySize;
  // Sets the camera's viewport and 45 degree perspective from the display size, so calling this
  // changes the camera too.
  camera.setViewport(0.0f, 0.0f, size.x, size.y);
  camera.setPerspective(glm::radians(45.0f), size.x / size.y, 0.01f, 100.0f);
  const glm::vec4 clip = camera.getProjectionMatrix() * camera.getViewMatrix() * glm::vec4(point, 1.0f);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // NDC to pixels with y flipped: on 1000 by 500, ndc (0, 0) maps to (500, 250) and (1, 1) maps to
  // (1000, 0).
  return glm::vec2((ndc.x + 1.0f) * 0.5f * size.x, (1.0f - ndc.y) * 0.5f * size.y);
}

}  // namespace node_view_testing
