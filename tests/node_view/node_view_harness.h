// NodeViewTest: the node view in a real GLFW window with a real GPU device, driven one GUI frame at a
// time with synthetic mouse and keyboard input written straight into ImGui's IO, and helpers that find
// on screen what the view drew (texts, nodes, pins, menu items) the way a user finds them: by reading.
//
//   TEST_F(NodeViewTest, Example) {
//     MultiplyNode* a = addFromMenu<MultiplyNode>("Transform", "Multiply");
//     MultiplyNode* b = addFromMenu<MultiplyNode>("Transform", "Multiply");
//     showAllNodes();
//     drag(pinOnScreen(*a, "vertex values", PinKind::Output), pinOnScreen(*b, "vertex values a", PinKind::Input));
//     click(emptyCanvasPoint());   // selects the mesh node
//   }
//
// Each test gets a fresh window, GUI context and view, and runs in a temporary working directory that
// sees the program's "data" folder, so the editor's "NodeEditor.json" never lands in the build folder.
#pragma once

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "camera/camera.h"
#include "glfw/glfw_factory.h"
#include "node/node_view.h"

struct GLFWwindow;

namespace node_view_testing {

// One line of text as drawn: the characters (runs of blanks read back as spaces) and each
// character's rectangle on screen.
struct TextRun {
  std::string text;
  std::vector<ImRect> glyphs;
  ImRect bounds() const;
};

// The texts of `window`'s draw list in drawing order, read back from the font's glyph quads.
std::vector<TextRun> drawnText(const ImGuiWindow& window);
// Screen rectangle of `text` drawn in `window` as whole words (bounded by blanks or line ends).
std::optional<ImRect> findText(const ImGuiWindow& window, std::string_view text);
// Whether anything in `window` was drawn in exactly that colour.
bool drawnInColor(const ImGuiWindow& window, const ImVec4& color);

// A node's texts on screen: its title and one line per pin, in declaration order.
struct NodeOnScreen {
  ImRect title;
  ImRect bounds;  // every text of the node
  std::vector<ImRect> inputs;
  std::vector<ImRect> outputs;
};

// The state of the mouse and keys during one frame.
struct GuiInput {
  ImVec2 mouse{-FLT_MAX, -FLT_MAX};
  bool left = false;
  bool right = false;
  float wheel = 0.0f;
  bool deleteKey = false;
  int key = -1;  // a GLFW key code held during the frame
  bool ctrl = false;
  bool shift = false;
  std::string typed = {};  // characters typed during the frame
};

class NodeViewTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One GUI frame: evaluate, draw, render.
  void frame(const GuiInput& input);
  // Frames with the mouse resting where it was and nothing pressed.
  void idle(int frames = 1);
  void click(ImVec2 at, int button = ImGuiMouseButton_Left);
  // Press at `from`, move in steps to `to`, release there, then one idle frame.
  void drag(ImVec2 from, ImVec2 to);
  // The two halves of a drag, for looking at the screen while the button is still held.
  void pressAndMove(ImVec2 from, ImVec2 to);
  void release();
  void pressDelete();
  // Ctrl (and Shift) with a letter, as the "File" shortcuts are pressed.
  void pressShortcut(char letter, bool shift = false);
  // Types the text into the focused field, then presses Enter.
  void typeLine(const std::string& text);

  // Adds a node through the "Nodes" menu bar by clicking `menu`, then `item`; the new node, or null.
  template <class T>
  T* addFromMenu(const char* menu, const char* item) {
    return dynamic_cast<T*>(clickMenuItem(menu, item));
  }
  Node* clickMenuItem(const char* menu, const char* item);
  // Replaces the view with a new one that opens the project (if one is named) before its first frame
  // and offers a recovery copy, as the program does at start. Returns whether it opened.
  bool restartWith(std::string_view project);
  // Clicks `button` in the innermost popup, which must be a question that shows `about`.
  void answerPopup(const char* about, const char* button);
  // The question about unsaved changes.
  void answerUnsavedQuestion(const char* button) { answerPopup("unsaved", button); }
  // Right-clicks the node's title and returns the popup that opened, or null.
  ImGuiWindow* openContextMenu(const Node& node);

  // Windows of the latest frame.
  static ImGuiWindow* window(const char* name) { return ImGui::FindWindowByName(name); }
  static ImGuiWindow* canvasWindow();
  static ImGuiWindow* topPopup();  // the innermost open popup
  // What of the canvas is visible on screen.
  static ImRect canvasClip();

  // Where the node and its pins are on screen, read from the canvas's texts: the title, one line per
  // pin (inputs first), in the order the view draws the graph's vertices.
  std::optional<NodeOnScreen> locate(const Node& node) const;
  // Centre of the pin's line; the first input, else the first output, of that name.
  ImVec2 pinOnScreen(const Node& node, const std::string& pinName, PinKind kind) const;
  ImVec2 titleOnScreen(const Node& node) const;
  // Zooms out with the wheel over the canvas until every node is inside the visible canvas.
  void showAllNodes();
  // A point of the visible canvas clear of every node.
  ImVec2 emptyCanvasPoint() const;

  Node* root() const { return view->getRootNode(); }
  // A point on the mesh the Mesh node shows (the middle of its first triangle), and where the 3D view
  // shows it: what a brush aims at. The camera gets the whole window as its viewport and a perspective.
  static glm::vec3 meshPoint(Node& meshNode);
  glm::vec2 onScreen(glm::vec3 point);
  std::size_t linkCount() const { return boost::num_edges(view->graph().graph()); }
  // Links into that input pin.
  std::vector<const Link*> linksInto(const Pin& input) const;
  int selectedCount() const;

  norvale::glfw::GLFWFactory factory;
  GLFWwindow* glfwWindow = nullptr;
  // Lent to nodes that follow the 3D view (Paint); declared before the view, which outlives its nodes.
  Camera camera{glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), 3.0f};
  // The view's clock, which only the test moves.
  NodeView::Clock::time_point now = NodeView::Clock::now();
  std::unique_ptr<NodeView> view;
  ImVec2 mouse{-FLT_MAX, -FLT_MAX};

 private:
  std::filesystem::path previousDirectory;
  std::filesystem::path workDirectory;
  ImGuiContext* gui = nullptr;
};

}  // namespace node_view_testing
