// The commands of the node view, driven at random: every edit a designer can make (add, delete, link,
// unlink, move, a parameter, a paint stroke, the mesh), then undone and redone. Whatever the order, undo
// gives back exactly the project as it was (its saved form), redo gives back the end, and undoing some
// steps and redoing them changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "camera/camera.h"
#include "mesh/mesh_node.h"
#include "node/history.h"
#include "node/parameter_group.h"
#include "project/graph_commands.h"
#include "project/project_fixture.h"
#include "support/fake_window_input.h"
#include "weights/paint_node.h"

namespace {

using nlohmann::json;
using project_testing::addMesh;
using project_testing::ProjectTest;

class MapPlaces : public NodePlaces {
 public:
  glm::vec2 place(int nodeId) const override {
    const auto found = places.find(nodeId);
    return found != places.end() ? found->second : glm::vec2(0.0f);
  }
  void setPlace(int nodeId, glm::vec2 at) override { places[nodeId] = at; }

  std::map<int, glm::vec2> places;
};

class EditHistory : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    graph = std::make_unique<NodeGraph>();
    mesh = addMesh(*graph, 0);
  }
  void TearDown() override {
    graph.reset();
    ProjectTest::TearDown();
  }

  Document document() { return Document{*graph, places, NodeMenuContext{&camera, &input}}; }

  // The project as a file keeps it, without the runs (playing is no edit), after the graph has taken
  // the edit in.
  std::string savedForm() {
    graph->evaluate();
    NodePositions positions;
    const NodeGraphStorage& storage = graph->graph();
    for (NodeVertex v = 0; v < boost::num_vertices(storage); ++v) {
      positions[storage[v]->id] = places.place(storage[v]->id);
    }
    return formatProject(*graph, positions, folder.path, ProjectText::Work);
  }

  std::vector<Node*> nodes(bool withRoot) {
    std::vector<Node*> found;
    const NodeGraphStorage& storage = graph->graph();
    for (NodeVertex v = 0; v < boost::num_vertices(storage); ++v) {
      if (withRoot || storage[v].get() != graph->rootNode()) {
        found.push_back(storage[v].get());
      }
    }
    return found;
  }

  template <class T>
  T& pick(std::vector<T>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  }
  float uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }

  // One random edit as the view records it; false when the one drawn cannot be made now.
  bool randomEdit() {
    Document edited = document();
    switch (std::uniform_int_distribution<int>(0, 7)(random)) {
      case 0: {  // add a node from the menus
        std::vector<const NodeMenuItem*> items;
        for (const NodeMenu& menu : nodeMenus()) {
          for (const NodeMenuItem& item : menu.items) {
            items.push_back(&item);
          }
        }
        const NodeMenuItem* item = pick(items);
        Node* node = item->add(*graph, edited.lent);
        places.setPlace(node->id, {uniform(-500, 500), uniform(-500, 500)});
        graph->flushPendingLinks();
        history.record(addedNodes({node->id}, std::string("Add ") + item->title));
        return true;
      }
      case 1: {  // delete a node with its links
        std::vector<Node*> candidates = nodes(false);
        if (candidates.empty()) {
          return false;
        }
        history.perform(deletedNodes(edited, {pick(candidates)->id}, {}), edited);
        return true;
      }
      case 2: {  // link an output to an input, replacing the input's link
        std::vector<Node*> all = nodes(true);
        Node* from = pick(all);
        Node* to = pick(all);
        if (from->outputs.empty() || to->inputs.empty()) {
          return false;
        }
        Pin* output = &pick(from->outputs);
        Pin* input = &pick(to->inputs);
        if (!graph->canLink(output, input)) {
          return false;
        }
        std::optional<LinkRecord> replaced;
        for (LinkEdge edge : boost::make_iterator_range(boost::edges(graph->graph()))) {
          if (graph->graph()[edge].endPin == input) {
            replaced = recordLink(graph->graph()[edge]);
          }
        }
        const int id = *graph->createLink(output, input);
        history.record(linkChange(recordLink(*graph->findLink(id)), replaced));
        return true;
      }
      case 3: {  // unlink
        std::vector<int> links;
        for (LinkEdge edge : boost::make_iterator_range(boost::edges(graph->graph()))) {
          links.push_back(graph->graph()[edge].id);
        }
        if (links.empty()) {
          return false;
        }
        history.perform(deletedNodes(edited, {}, {pick(links)}), edited);
        return true;
      }
      case 4: {  // drag a node
        std::vector<Node*> all = nodes(true);
        const int id = pick(all)->id;
        const glm::vec2 from = places.place(id);
        const glm::vec2 to = from + glm::vec2(uniform(-80, 80), uniform(-80, 80));
        places.setPlace(id, to);
        history.record(movedNodes(edited, {{id, {from, to}}}));
        return true;
      }
      case 5: {  // one parameter entry: a number moved, a switch flipped
        std::vector<Node*> candidates = nodes(false);
        if (candidates.empty()) {
          return false;
        }
        Node* node = pick(candidates);
        const json before = parameterState(*node);
        json after = before;
        std::vector<json*> leaves;
        if (!before.contains("parameters")) {
          return false;
        }
        for (const auto& [group, entries] : before["parameters"].items()) {
          for (const auto& [entry, value] : entries.items()) {
            // The stop count of a ramp decides which groups exist: that edit is its own command.
            if (entry != "stops" && (value.is_number() || value.is_boolean())) {
              leaves.push_back(&after["parameters"][group][entry]);
            }
          }
        }
        if (leaves.empty()) {
          return false;
        }
        json& leaf = *pick(leaves);
        if (leaf.is_boolean()) {
          leaf = !leaf.get<bool>();
        } else if (leaf.is_number_integer()) {
          leaf = leaf.get<long long>() + 1;
        } else {
          leaf = leaf.get<double>() * 0.75 + 0.01;
        }
        history.perform(parameterEdit(node->id, before, after), edited);
        return true;
      }
      case 6: {  // a paint stroke
        std::vector<PaintNode*> paints;
        for (Node* node : nodes(false)) {
          if (auto* paint = dynamic_cast<PaintNode*>(node); paint && paint->paint()) {
            paints.push_back(paint);
          }
        }
        if (paints.empty()) {
          return false;
        }
        PaintNode* paint = pick(paints);
        const std::vector<float>& weights = paint->weights();
        WeightsChange stroke;
        const auto first = std::uniform_int_distribution<std::uint32_t>(0, weights.size() - 20)(random);
        for (std::uint32_t v = first; v < first + 20; ++v) {
          stroke.vertices.push_back(v);
          stroke.before.push_back(weights[v]);
          stroke.after.push_back(uniform(0.0f, 1.0f));
        }
        history.perform(paintStroke(paint->id, std::move(stroke)), edited);
        return true;
      }
      default: {  // another preset petal
        MeshChoice shown;
        shown.preset = mesh->selectedPreset;
        MeshChoice chosen;
        chosen.preset = (shown.preset + 1 + std::uniform_int_distribution<int>(0, 1)(random)) % 3;
        history.perform(meshChoice(shown, chosen), edited);
        return true;
      }
    }
  }

  void undo() {
    Document edited = document();
    history.undo(edited);
  }
  void redo() {
    Document edited = document();
    history.redo(edited);
  }

  Camera camera{glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), 3.0f};
  FakeWindowInput input;
  MapPlaces places;
  std::unique_ptr<NodeGraph> graph;
  MeshNode* mesh = nullptr;
  History history;
  std::mt19937 random{20261214};
};

TEST_F(EditHistory, UndoingEveryRandomEditGivesBackTheStartAndRedoingThemTheEnd) {
  // forms[k]: the saved form after k edits.
  std::vector<std::string> forms{savedForm()};
  constexpr std::size_t kEdits = 300;  // more than the history keeps: the oldest steps go
  while (forms.size() <= kEdits) {
    if (randomEdit()) {
      forms.push_back(savedForm());
      ASSERT_EQ(history.stepCount(), std::min(forms.size() - 1, History::kMaxSteps));
      // Now and then undo a few steps and redo them: nothing may change.
      if (forms.size() % 17 == 0) {
        const int back = std::uniform_int_distribution<int>(1, 5)(random);
        for (int k = 0; k < back; ++k) {
          undo();
          ASSERT_EQ(savedForm(), forms[forms.size() - 2 - k]) << "undo " << k + 1 << " of " << back;
        }
        for (int k = 0; k < back; ++k) {
          redo();
        }
        ASSERT_EQ(savedForm(), forms.back()) << "after undoing and redoing " << back << " steps";
      }
    }
  }
  while (history.canUndo()) {
    undo();
  }
  EXPECT_EQ(savedForm(), forms[kEdits - History::kMaxSteps]) << "back to the oldest step kept";
  EXPECT_FALSE(history.isSaved()) << "the start was dropped with the oldest steps";
  while (history.canRedo()) {
    redo();
  }
  EXPECT_EQ(savedForm(), forms.back());
}

}  // namespace
