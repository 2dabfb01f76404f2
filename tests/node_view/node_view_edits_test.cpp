// Edits in the view as commands: every gesture is one step of the history, named as a designer thinks
// of it, and undoing every step gives back the project as it was saved.
#include <string>
#include <vector>

#include "node/parameter_group.h"
#include "node/simulation_node.h"
#include "node_view/node_view_harness.h"
#include "reaction_diffusion/reaction_diffusion_nodes.h"
#include "transform/multiply_node.h"
#include "weights/paint_node.h"

namespace node_view_testing {
namespace {

class NodeViewEdits : public NodeViewTest {
 protected:
  // What a file keeps of the work, the viewed node aside.
  std::string savedForm() {
    return formatProject(view->graph(), view->nodePositions(), std::filesystem::current_path(), ProjectText::Work);
  }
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
  const std::string start = savedForm();
  Node* first = addFromMenu<MultiplyNode>("Transform", "Multiply");
  Node* second = addFromMenu<MultiplyNode>("Transform", "Multiply");
  ASSERT_TRUE(first && second);
  const int secondId = second->id;
  showAllNodes();
  drag(pinOnScreen(*first, "vertex values", PinKind::Output), pinOnScreen(*second, "vertex values a", PinKind::Input));
  const ImVec2 title = titleOnScreen(*first);
  drag(title, ImVec2(title.x + 30.0f, title.y + 50.0f));
  click(titleOnScreen(*second));
  pressDelete();
  idle(2);
  ASSERT_EQ(view->graph().findNode(secondId), nullptr);
  EXPECT_EQ(view->windowTitle(), "Orvessa - unsaved project *");
  const std::string end = savedForm();

  EXPECT_EQ(undoAll(),
            (std::vector<std::string>{"Delete Multiply", "Move Multiply", "Link", "Add Multiply", "Add Multiply"}));
  EXPECT_EQ(savedForm(), start);
  EXPECT_EQ(view->windowTitle(), "Orvessa") << "back at the project as it started";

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
  graph.createLink(paint->findOutput("vertex values"), a->findInput("vertex values a"));
  graph.createLink(paint->findOutput("vertex values"), b->findInput("vertex values b"));
  idle();
  ASSERT_TRUE(paint->paint()->paintAt(brush));
  idle();
  const int id = paint->id;
  const std::vector<float> weights = paint->weights();
  const glm::vec2 place = view->nodePositions().at(id);
  std::vector<std::pair<int, std::string>> links;  // link id and what it joins
  for (LinkEdge edge : boost::make_iterator_range(boost::edges(graph.graph()))) {
    const Link& link = graph.graph()[edge];
    if (link.startPin->node == paint || link.endPin->node == paint) {
      links.emplace_back(link.id, std::to_string(link.startPin->id) + " -> " + std::to_string(link.endPin->id));
    }
  }
  ASSERT_EQ(links.size(), 3u);

  showAllNodes();
  click(titleOnScreen(*paint));
  pressDelete();
  idle(2);
  ASSERT_EQ(graph.findNode(id), nullptr);
  EXPECT_EQ(view->history().undoName(), "Delete Paint");

  view->undo();
  idle();
  auto* back = dynamic_cast<PaintNode*>(graph.findNode(id));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->weights(), weights);
  EXPECT_EQ(view->nodePositions().at(id), place);
  for (const auto& [linkId, joins] : links) {
    const Link* link = graph.findLink(linkId);
    ASSERT_NE(link, nullptr) << "link " << linkId;
    EXPECT_EQ(std::to_string(link->startPin->id) + " -> " + std::to_string(link->endPin->id), joins);
  }
  EXPECT_NE(locate(*back), std::nullopt) << "drawn again";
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
  frame({.mouse = start});
  for (int moved = 0; moved < 60; ++moved) {
    frame({.mouse = ImVec2(start.x - static_cast<float>(moved), start.y), .left = true});
  }
  release();
  const float after = grayScott->params.reactions.getFloat("feed");
  ASSERT_NE(after, before) << "the drag moved the slider";
  EXPECT_EQ(view->history().stepCount(), steps + 1);
  EXPECT_EQ(view->history().undoName(), "feed");

  view->undo();
  idle();
  EXPECT_EQ(grayScott->params.reactions.getFloat("feed"), before);
  view->redo();
  EXPECT_EQ(grayScott->params.reactions.getFloat("feed"), after);
}

}  // namespace
}  // namespace node_view_testing
