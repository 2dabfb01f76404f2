// Edits in the view as commands: every gesture is one step of the history, named as a designer thinks
// of it, and undoing every step gives back the project as it was saved.
#include <algorithm>
#include <string>
#include <vector>

#include "mesh/mesh_node.h"
#include "node/parameter_group.h"
#include "node/simulation_node.h"
#include "node_view/node_view_harness.h"
#include "reaction_diffusion/reaction_diffusion_nodes.h"
#include "transform/multiply_node.h"
#include "weights/paint_node.h"

namespace node_view_testing {
namespace {

// Adds two helpers that read the view's saved text and its history.
class NodeViewEdits : public NodeViewTest {
 protected:
  // What a file keeps of the work, the viewed node aside.
  std::string savedForm() {
    // Text for the current graph and node positions, relative to the working directory, so two
    // calls compare equal only when the work is the same.
    return formatProject(view->graph(), view->nodePositions(), std::filesystem::current_path(), ProjectText::Work);
  }
  // Undoes until canUndo is false and records each step's name before undoing it, so the list runs
  // newest first; a frame after each lets the graph settle.
  std::vector<std::string> undoAll() {
    std::vector<std::string> names;
    while (view->history().canUndo()) {
      names.push_back(view->history().undoName());
      view->undo();
      idle();
    }
    return names;
  }
};

TEST_F(NodeViewEdits, EveryGestureIsOneNamedStepAndUndoingThemAllGivesBackTheSavedProject) {
  // Taken before any edit, so undoing every step must give back exactly this text.
  const std::string start = savedForm();
  Node* first = addFromMenu<MultiplyNode>("Transform", "Multiply");
  Node* second = addFromMenu<MultiplyNode>("Transform", "Multiply");
  ASSERT_TRUE(first && second);
  const int secondId = second->id;
  showAllNodes();
  drag(pinOnScreen(*first, "vertex values", PinKind::Output), pinOnScreen(*second, "vertex values a", PinKind::Input));
  const ImVec2 title = titleOnScreen(*first);
  // Moves first's title 30 right and 50 down: the Move step.
  drag(title, ImVec2(title.x + 30.0f, title.y + 50.0f));
  click(titleOnScreen(*second));
  pressDelete();
  idle(2);
  ASSERT_EQ(view->graph().findNode(secondId), nullptr);
  // The window title now carries the unsaved marker.
  EXPECT_EQ(view->windowTitle(), "Orvessa - unsaved project *");
  const std::string end = savedForm();

  // Five gestures make five steps, newest first: add, add, link, move and delete read backwards.
  EXPECT_EQ(undoAll(),
            (std::vector<std::string>{"Delete Multiply", "Move Multiply", "Link", "Add Multiply", "Add Multiply"}));
  EXPECT_EQ(savedForm(), start);
  EXPECT_EQ(view->windowTitle(), "Orvessa") << "back at the project as it started";

  // Five redos replay all five steps in order, after which nothing is left to redo.
  for (int step = 0; step < 5; ++step) {
    view->redo();
    idle();
  }
  EXPECT_EQ(savedForm(), end);
  EXPECT_FALSE(view->history().canRedo());
}

TEST_F(NodeViewEdits, ADeletedNodeComesBackWithItsIdsLinksPlaceAndPaintedWeights) {
  const glm::vec2 brush = onScreen(meshPoint(*root()));  // sets the camera up before Paint reads it
  auto* paint = addFromMenu<PaintNode>("Paint", "Paint");
  Node* a = addFromMenu<MultiplyNode>("Transform", "Multiply");
  Node* b = addFromMenu<MultiplyNode>("Transform", "Multiply");
  ASSERT_TRUE(paint && a && b);
  NodeGraph& graph = view->graph();
  // These links are made through the graph directly, not by a gesture.
  graph.createLink(paint->findOutput("vertex values"), a->findInput("vertex values a"));
  graph.createLink(paint->findOutput("vertex values"), b->findInput("vertex values b"));
  idle();
  // The dab must land on the mesh, so that there are painted weights to restore.
  ASSERT_TRUE(paint->paint()->paintAt(brush));
  idle();
  const int id = paint->id;
  const std::vector<float> weights = paint->weights();
  const glm::vec2 place = view->nodePositions().at(id);
  // Each link touching the paint node, kept as its id and the ids of the pins it joins, to compare
  // after undo.
  std::vector<std::pair<int, std::string>> links;  // link id and what it joins
  for (LinkEdge edge : boost::make_iterator_range(boost::edges(graph.graph()))) {
    const Link& link = graph.graph()[edge];
    if (link.startPin->node == paint || link.endPin->node == paint) {
      links.emplace_back(link.id, std::to_string(link.startPin->id) + " -> " + std::to_string(link.endPin->id));
    }
  }
  // The two made above and one more touching the paint node.
  ASSERT_EQ(links.size(), 3u);

  showAllNodes();
  click(titleOnScreen(*paint));
  pressDelete();
  idle(2);
  ASSERT_EQ(graph.findNode(id), nullptr);
  EXPECT_EQ(view->history().undoName(), "Delete Paint");

  view->undo();
  idle();
  // Undo must give back the node under its old id and of its old type.
  auto* back = dynamic_cast<PaintNode*>(graph.findNode(id));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->weights(), weights);
  EXPECT_EQ(view->nodePositions().at(id), place);
  // Every link comes back under its old id and joins the same two pin ids.
  for (const auto& [linkId, joins] : links) {
    const Link* link = graph.findLink(linkId);
    ASSERT_NE(link, nullptr) << "link " << linkId;
    EXPECT_EQ(std::to_string(link->startPin->id) + " -> " + std::to_string(link->endPin->id), joins);
  }
  // locate finds it among the canvas text again.
  EXPECT_NE(locate(*back), std::nullopt) << "drawn again";
}

TEST_F(NodeViewEdits, CtrlZUndoesCtrlShiftZAndCtrlYRedoAndTheEditMenuNamesTheSteps) {
  Node* added = addFromMenu<MultiplyNode>("Transform", "Multiply");
  ASSERT_NE(added, nullptr);
  const int id = added->id;
  // Opens Edit in the Nodes window's menu bar, reads the popup's text, then closes the popup by
  // clicking the empty canvas; if Edit is not found, the click goes to an empty rectangle's
  // centre.
  auto editMenu = [&] {
    click(findText(*window("Nodes"), "Edit").value_or(ImRect()).GetCenter());
    std::vector<std::string> lines;
    if (ImGuiWindow* popup = topPopup()) {
      for (const TextRun& run : drawnText(*popup)) {
        lines.push_back(run.text);
      }
    }
    click(emptyCanvasPoint());  // closes the menu
    return lines;
  };
  // Prefix match: a line counts if it starts with the text, whatever follows on the same run.
  auto contains = [](const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) == 0; });
  };
  showAllNodes();
  std::vector<std::string> lines = editMenu();
  EXPECT_TRUE(contains(lines, "Undo Add Multiply")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(contains(lines, "Redo")) << "offered greyed out";

  // Ctrl+Z; 'Z' serves as the key slot, which is GLFW's code for that letter.
  pressShortcut('Z');
  EXPECT_EQ(view->graph().findNode(id), nullptr);
  lines = editMenu();
  EXPECT_TRUE(contains(lines, "Redo Add Multiply")) << ::testing::PrintToString(lines);
  pressShortcut('Y');
  EXPECT_NE(view->graph().findNode(id), nullptr);
  pressShortcut('Z');
  // Undo, then Ctrl+Shift+Z as the second way to redo.
  pressShortcut('Z', /*shift=*/true);
  ASSERT_NE(view->graph().findNode(id), nullptr);
  idle();
  // Redo also restores the link into its mesh input.
  EXPECT_EQ(linksInto(*view->graph().findNode(id)->findInput("mesh")).size(), 1u) << "back linked to the mesh";
}

// Undo never rewinds a run: undoing an edit elsewhere leaves it playing, and undoing a new seed does
// what the new seed did, a reset, here back to the first seed's start.
TEST_F(NodeViewEdits, UndoLeavesARunningSimulationAloneUnlessTheEditWouldResetIt) {
  auto* grayScott = addFromMenu<ReactionDiffusionNode<GrayScott>>("Reaction-Diffusion", "Gray-Scott");
  ASSERT_NE(grayScott, nullptr);
  idle();
  const std::uint32_t firstSeed = grayScott->params.seed();
  // The second output's data read as floats, copied before the run plays.
  const std::vector<float> firstStart = *static_cast<const std::vector<float>*>(grayScott->outputs[1].data.get());
  grayScott->play();

  const ImVec2 mesh = titleOnScreen(*root());
  drag(mesh, ImVec2(mesh.x + 20.0f, mesh.y + 40.0f));
  // Dragging the mesh title is the Move Mesh step.
  ASSERT_EQ(view->history().undoName(), "Move Mesh");
  // Undoing a move elsewhere in the graph must not touch the run.
  view->undo();
  idle();
  EXPECT_TRUE(grayScott->isRunning()) << "undoing a move stopped the run";

  // Dragging the mesh selected it. The panel is taller than the test window's "Params": wheel down to
  // the seed.
  view->selectNode(grayScott);
  idle();
  frame({.mouse = window("Params")->Rect().GetCenter(), .wheel = -5.0f});
  idle();
  const std::optional<ImRect> newSeed = findText(*window("Params"), "New seed");
  ASSERT_TRUE(newSeed);
  click(newSeed->GetCenter());
  ASSERT_NE(grayScott->params.seed(), firstSeed);
  EXPECT_FALSE(grayScott->isRunning()) << "a new seed resets";
  // The step is named after the parameter.
  ASSERT_EQ(view->history().undoName(), "seed");
  // Played again, so that the undo's reset can be seen to stop it.
  grayScott->play();
  view->undo();
  idle();
  EXPECT_EQ(grayScott->params.seed(), firstSeed);
  EXPECT_FALSE(grayScott->isRunning());
  // The undo acts as a reset: no iterations, and the first seed's start state again.
  EXPECT_EQ(grayScott->iterationCount.load(), 0);
  EXPECT_EQ(*static_cast<const std::vector<float>*>(grayScott->outputs[1].data.get()), firstStart);
}

// A stroke is one step, however many dabs it has, and the step keeps only the vertices it changed.
TEST_F(NodeViewEdits, AStrokeOfTwoHundredDabsIsOneStepAsSmallAsWhatItTouched) {
  const glm::vec2 brush = onScreen(meshPoint(*root()));
  auto* paint = addFromMenu<PaintNode>("Paint", "Paint");
  ASSERT_NE(paint, nullptr);
  idle();
  const std::vector<float> before = paint->weights();
  // Size of the history before the stroke, in steps and in bytes.
  const std::size_t steps = view->history().stepCount();
  const std::size_t bytes = view->history().bytes();
  for (int dab = 0; dab < 200; ++dab) {
    // 200 dabs at x offsets 0, 1, ... 19, 0, 1, ..., each offset ten times.
    ASSERT_TRUE(paint->paint()->paintAt(brush + glm::vec2(static_cast<float>(dab % 20), 0.0f)));
  }
  idle();  // the button is up: the stroke is complete
  const std::vector<float> after = paint->weights();
  std::size_t touched = 0;
  for (std::size_t v = 0; v < after.size(); ++v) {
    // Counts the vertices whose weight changed over the whole stroke.
    touched += after[v] != before[v] ? 1 : 0;
  }
  ASSERT_GT(touched, 0u);
  ASSERT_LT(touched, after.size() / 2) << "a brush this size touches a part of the petal";
  EXPECT_EQ(view->history().stepCount(), steps + 1);
  EXPECT_EQ(view->history().undoName(), "Paint stroke");
  // A vertex index and its weight before and after, and a small fixed part.
  EXPECT_LE(view->history().bytes() - bytes, touched * 12 + 256);

  // Undo and redo apply at once, with no frame between them and the checks.
  view->undo();
  EXPECT_EQ(paint->weights(), before);
  view->redo();
  EXPECT_EQ(paint->weights(), after);
}

// Choosing another petal is one step; undone, the first petal comes back with what was painted on it.
TEST_F(NodeViewEdits, AnotherPetalChosenInThePanelIsOneStepAndUndoBringsBackThePaintedPetal) {
  const glm::vec2 brush = onScreen(meshPoint(*root()));
  auto* paint = addFromMenu<PaintNode>("Paint", "Paint");
  ASSERT_NE(paint, nullptr);
  idle();
  ASSERT_TRUE(paint->paint()->paintAt(brush));
  idle();
  const std::vector<float> painted = paint->weights();
  auto* mesh = static_cast<MeshNode*>(root());
  // The first petal's file name, to check that undo reloads it.
  const std::string firstFile = mesh->currentFile;

  view->selectNode(mesh);
  idle();
  const std::optional<ImRect> combo = findText(*window("Params"), "model");
  ASSERT_TRUE(combo);
  // The combo's box ends just before its label.
  click(ImVec2(combo->Min.x - 40.0f, combo->GetCenter().y));
  ImGuiWindow* list = topPopup();
  ASSERT_NE(list, nullptr);
  const std::optional<ImRect> mimulus = findText(*list, "Mimulus");
  ASSERT_TRUE(mimulus);
  // Chooses Mimulus in the model combo's list.
  click(mimulus->GetCenter());
  idle();
  ASSERT_EQ(mesh->currentFile, "mimulus.ply");
  EXPECT_EQ(view->history().undoName(), "Choose mesh");
  EXPECT_NE(paint->weights().size(), painted.size()) << "another petal, other vertices";

  const std::size_t steps = view->history().stepCount();
  view->undo();
  // Two frames before the reloaded petal is checked.
  idle(2);
  EXPECT_EQ(mesh->currentFile, firstFile);
  EXPECT_EQ(paint->weights(), painted) << "the weights waited aside for their petal";
  EXPECT_EQ(view->history().stepCount(), steps) << "reloading the first petal is no new step";
  // The undone step waits as the redo step under the same name.
  EXPECT_EQ(view->history().redoName(), "Choose mesh");
  view->redo();
  idle(2);
  EXPECT_EQ(mesh->currentFile, "mimulus.ply");
}

TEST_F(NodeViewEdits, ASliderDraggedOverManyFramesIsOneStepThatUndoTakesBack) {
  auto* grayScott = addFromMenu<ReactionDiffusionNode<GrayScott>>("Reaction-Diffusion", "Gray-Scott");
  ASSERT_NE(grayScott, nullptr);
  idle();
  const std::size_t steps = view->history().stepCount();
  const float before = grayScott->params.reactions.getFloat("feed");
  const std::optional<ImRect> label = findText(*window("Params"), "feed");
  ASSERT_TRUE(label);
  // The slider ends just before its label.
  const ImVec2 start(label->Min.x - 40.0f, label->GetCenter().y);
  // A hover frame first, so the press in the next frame lands on the slider.
  frame({.mouse = start});
  // Sixty frames with the button down, each one pixel further left, must still make one step.
  for (int moved = 0; moved < 60; ++moved) {
    frame({.mouse = ImVec2(start.x - static_cast<float>(moved), start.y), .left = true});
  }
  release();
  const float after = grayScott->params.reactions.getFloat("feed");
  ASSERT_NE(after, before) << "the drag moved the slider";
  EXPECT_EQ(view->history().stepCount(), steps + 1);
  // The step is named after the slider's parameter.
  EXPECT_EQ(view->history().undoName(), "feed");

  view->undo();
  idle();
  EXPECT_EQ(grayScott->params.reactions.getFloat("feed"), before);
  view->redo();
  EXPECT_EQ(grayScott->params.reactions.getFloat("feed"), after);
}

}  // namespace
}  // namespace node_view_testing
