// Simulation runs kept in project files: reopened, a node shows the state it was saved with and Play
// continues from it exactly as the run that was never saved does; a damaged run is refused, one for
// another mesh reported, and "keep result in project" off keeps nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "camera/camera.h"
#include "node/simulation_node.h"
#include "project/project_fixture.h"
#include "support/fake_window_input.h"
#include "support/simulation_wait.h"
#include "venation/venation_node.h"
#include "weights/paint_node.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using project_testing::addMesh;
using project_testing::ProjectTest;
using testing_support::readFile;

using Values = std::vector<float>;

// Plays `steps` iterations and waits for the end of the run; the graph then takes its final state.
void runSteps(NodeGraph& graph, SimulationNode& simulation, int steps) {
  simulation.simulationParams.group.entry("stop after:").commit(true);
  simulation.simulationParams.group.entry("iterations").commit(steps);
  simulation.play();
  ASSERT_TRUE(testsupport::waitFor([&] { return !simulation.isRunning(); }));
  graph.evaluate();
}

// Every output array of the node, in pin order.
std::vector<Values> outputArrays(const Node& node) {
  std::vector<Values> arrays;
  for (const Pin& pin : node.outputs) {
    const auto* values = static_cast<const Values*>(pin.data.get());
    arrays.push_back(values ? *values : Values{});
  }
  return arrays;
}

class KeptRuns : public ProjectTest {
 protected:
  struct Case {
    const char* name;
    // Adds the simulation (and what feeds it) to a graph of the mesh alone.
    std::function<SimulationNode*(NodeGraph&)> build;
  };

  SimulationNode* add(NodeGraph& graph, const char* title) {
    auto* node = static_cast<SimulationNode*>(findMenuItem(title)->add(graph, lent));
    graph.flushPendingLinks();
    return node;
  }

  // A Gray-Scott node on the mesh, or Diffusion of painted weights.
  std::vector<Case> cases() {
    return {
        {"Gray-Scott", [this](NodeGraph& graph) { return add(graph, "Gray-Scott"); }},
        {"Diffusion of painted weights",
         [this](NodeGraph& graph) {
           auto* paint = static_cast<PaintNode*>(findMenuItem("Paint")->add(graph, lent));
           graph.flushPendingLinks();
           SimulationNode* diffusion = add(graph, "Diffusion");
           graph.createLink(paint->findOutput("vertex values"), diffusion->findInput("concentrations"));
           graph.evaluate();
           std::vector<float>& weights = paint->paint()->weights;
           for (std::size_t i = 0; i < weights.size(); i += 7) {
             weights[i] = 1.0f;
           }
           graph.evaluate();
           return diffusion;
         }},
    };
  }

  // Paint -> Random selection -> Venation: roots where weights were painted.
  VenationNode* addVenation(NodeGraph& graph) {
    auto* paint = static_cast<PaintNode*>(findMenuItem("Paint")->add(graph, lent));
    Node* selection = findMenuItem("Random selection")->add(graph, lent);
    auto* venation = static_cast<VenationNode*>(add(graph, "Venation"));
    graph.createLink(paint->findOutput("vertex values"), selection->findInput("acceptance probability"));
    graph.createLink(selection->findOutput("vertex selection"), venation->findInput("root vertices"));
    // Given before the first evaluate, the weights are published at once, without the painting pause.
    const auto mesh = std::static_pointer_cast<const Mesh>(graph.rootNode()->findOutput("mesh")->data);
    std::vector<float> weights(mesh->elements.vertices().size(), 0.0f);
    for (std::size_t i = 0; i < weights.size(); i += 40) {
      weights[i] = 0.5f;
    }
    paint->restoreWeights(std::move(weights));
    graph.evaluate();
    return venation;
  }

  // The node of the opened graph that stands where `node` stood in the saved one.
  static SimulationNode* twin(NodeGraph& opened, const SimulationNode& node) {
    const NodeGraphStorage& storage = opened.graph();
    for (NodeVertex v = 0; v < boost::num_vertices(storage); ++v) {
      if (storage[v]->name == node.name) {
        return dynamic_cast<SimulationNode*>(&*storage[v]);
      }
    }
    return nullptr;
  }

  Camera camera{glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), 3.0f};
  FakeWindowInput input;
  NodeMenuContext lent{&camera, &input};
  fs::path path = folder.path / "kept.orvessa";
};

TEST_F(KeptRuns, AReopenedRunShowsItsStateAndPlaysOnBitForBit) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    NodeGraph graph;
    addMesh(graph, 2);
    SimulationNode* node = c.build(graph);
    graph.evaluate();
    runSteps(graph, *node, 40);
    ASSERT_EQ(node->iterationCount.load(), 40);
    ASSERT_EQ(saveProject(path, graph, {}), "");

    ProjectLoad opened = loadProject(path, lent);
    ASSERT_NE(opened.graph, nullptr) << opened.message;
    EXPECT_EQ(opened.message, "");
    opened.graph->evaluate();
    SimulationNode* reopened = twin(*opened.graph, *node);
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(reopened->isRunning());
    EXPECT_EQ(reopened->iterationCount.load(), 40);
    EXPECT_EQ(outputArrays(*reopened), outputArrays(*node)) << "the state shown is not the one saved";

    const fs::path again = folder.path / "again.orvessa";
    ASSERT_EQ(saveProject(again, *opened.graph, opened.positions), "");
    EXPECT_EQ(readFile(again), readFile(path)) << "saved again, the file changed";

    runSteps(graph, *node, 100);
    runSteps(*opened.graph, *reopened, 100);
    EXPECT_EQ(reopened->iterationCount.load(), 140);
    EXPECT_EQ(outputArrays(*reopened), outputArrays(*node)) << "the reopened run went another way";
  }
}

// A save while the worker plays keeps a state and the iteration it belongs to: the same as a run that
// stopped there.
// The mesh may change before a node takes the run it was given (a mesh choice undone while its load
// runs): the run does not fit and the node starts over instead of failing.
TEST_F(KeptRuns, ARunOfAnotherMeshStartsOverInsteadOfFailing) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    NodeGraph graph;
    addMesh(graph, 2);
    SimulationNode* node = c.build(graph);
    graph.evaluate();
    node->reset();
    const std::vector<Values> start = outputArrays(*node);
    KeptRun misfit{12, {}, std::nullopt};
    for (const std::string& name : node->keptArrayNames()) {
      misfit.arrays.emplace_back(name, Values(7, 0.5f));
    }
    node->resumeOnOpen(std::move(misfit));
    ASSERT_NO_THROW(node->reset());
    EXPECT_EQ(node->iterationCount.load(), 0);
    EXPECT_EQ(outputArrays(*node), start);
  }
}

// Venation keeps its whole run: the vein graph, the sources, the growth region and the generator. The
// reopened node shows the network at once, saves to the same bytes, and grows on as the saved one does.
TEST_F(KeptRuns, AReopenedVenationRunContinuesBitForBit) {
  NodeGraph graph;
  addMesh(graph, 2);
  VenationNode* venation = addVenation(graph);
  ASSERT_NE(venation->venation(), nullptr) << venation->rootProblem;
  runSteps(graph, *venation, 30);
  ASSERT_GT(venation->venation()->graph().size(), venation->venation()->newestNodes().size()) << "veins grew";
  ASSERT_EQ(saveProject(path, graph, {}), "");
  const json saved = json::parse(readFile(path));
  EXPECT_TRUE(saved["nodes"][3]["data"]["run"].contains("vertices"));

  ProjectLoad opened = loadProject(path, lent);
  ASSERT_NE(opened.graph, nullptr) << opened.message;
  EXPECT_EQ(opened.message, "");
  opened.graph->evaluate();
  auto* reopened = static_cast<VenationNode*>(twin(*opened.graph, *venation));
  ASSERT_NE(reopened, nullptr);
  ASSERT_NE(reopened->venation(), nullptr);
  EXPECT_FALSE(reopened->isRunning());
  EXPECT_EQ(reopened->iterationCount.load(), 30);
  auto state = [](const VenationNode& node) { return venationArrays(node.venation()->captureState()); };
  EXPECT_EQ(state(*reopened), state(*venation)) << "the network shown is not the one saved";
  // Every segment of the network reaches the drawable, a queue at a time: two line indices each.
  auto* lines = dynamic_cast<VenationDrawable*>(reopened->drawable());
  ASSERT_NE(lines, nullptr);
  const std::size_t edges = reopened->venation()->graph().edges().size();
  for (int frame = 0; frame < 100 && lines->indexCount() < 2 * edges; ++frame) {
    opened.graph->evaluate();
  }
  EXPECT_EQ(lines->indexCount(), 2 * edges);

  const fs::path again = folder.path / "again.orvessa";
  ASSERT_EQ(saveProject(again, *opened.graph, opened.positions), "");
  EXPECT_EQ(readFile(again), readFile(path)) << "saved again, the file changed";

  runSteps(graph, *venation, 40);
  runSteps(*opened.graph, *reopened, 40);
  EXPECT_EQ(reopened->iterationCount.load(), 70);
  EXPECT_EQ(state(*reopened), state(*venation)) << "the reopened run grew otherwise";

  // A run grown on a mesh of another vertex count opens with a note and starts over.
  json misfit = saved;
  json& vertices = misfit["nodes"][3]["data"]["run"]["vertices"];
  vertices = vertices.get<std::size_t>() + 1;
  ProjectLoad other = parseProject(misfit.dump(), folder.path, lent);
  ASSERT_NE(other.graph, nullptr) << other.message;
  EXPECT_NE(other.message.find("does not fit the mesh's"), std::string::npos) << other.message;
  other.graph->evaluate();
  EXPECT_EQ(twin(*other.graph, *venation)->iterationCount.load(), 0);
}

// A save while a simulation plays keeps the state of one step boundary and lets the run go on: the
// saved graph reset and grown to the kept count gives the kept state.
TEST_F(KeptRuns, ASaveDuringPlayKeepsAStateOfItsOwnIterationAndTheRunGoesOn) {
  using State = std::vector<std::pair<std::string, std::vector<float>>>;
  struct Case {
    const char* name;
    std::function<SimulationNode*(NodeGraph&)> build;
    std::function<State(const SimulationNode&)> state;
  };
  auto arrays = [](const SimulationNode& node) {
    State named;
    for (const Values& values : outputArrays(node)) {
      named.emplace_back("", values);
    }
    return named;
  };
  auto network = [](const SimulationNode& node) {
    return venationArrays(static_cast<const VenationNode&>(node).venation()->captureState());
  };
  const std::vector<Case> rows = {
      {"Gray-Scott", [this](NodeGraph& graph) { return add(graph, "Gray-Scott"); }, arrays},
      {"Venation", [this](NodeGraph& graph) { return addVenation(graph); }, network},
  };
  for (const Case& row : rows) {
    SCOPED_TRACE(row.name);
    NodeGraph graph;
    addMesh(graph, 2);
    SimulationNode* playing = row.build(graph);
    graph.evaluate();
    ASSERT_TRUE(playing->hasSimulation());
    const State start = row.state(*playing);
    playing->play();
    ASSERT_TRUE(testsupport::waitFor([&] { return playing->iterationCount.load() >= 20; }));
    ASSERT_EQ(saveProject(path, graph, {}), "");
    EXPECT_TRUE(playing->isRunning()) << "saving stopped the run";
    playing->stop();

    ProjectLoad opened = loadProject(path, lent);
    ASSERT_NE(opened.graph, nullptr) << opened.message;
    opened.graph->evaluate();
    SimulationNode* reopened = twin(*opened.graph, *playing);
    ASSERT_NE(reopened, nullptr);
    const int kept = reopened->iterationCount.load();
    EXPECT_GE(kept, 20);

    playing->reset();
    ASSERT_EQ(row.state(*playing), start);
    runSteps(graph, *playing, kept);
    EXPECT_EQ(row.state(*reopened), row.state(*playing));
  }
}

TEST_F(KeptRuns, WithKeepResultOffTheRunStartsOverFromItsSeed) {
  NodeGraph graph;
  addMesh(graph, 2);
  SimulationNode* node = add(graph, "Gray-Scott");
  graph.evaluate();
  const std::vector<Values> start = outputArrays(*node);
  runSteps(graph, *node, 10);
  node->simulationParams.group.entry("keep result in project").commit(false);
  ASSERT_EQ(saveProject(path, graph, {}), "");
  EXPECT_FALSE(json::parse(readFile(path))["nodes"][1].contains("data"));

  ProjectLoad opened = loadProject(path, lent);
  ASSERT_NE(opened.graph, nullptr) << opened.message;
  opened.graph->evaluate();
  SimulationNode* reopened = twin(*opened.graph, *node);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->iterationCount.load(), 0);
  EXPECT_EQ(outputArrays(*reopened), start);
}

TEST_F(KeptRuns, DamagedRunsAreRefusedAndMisfittingOnesStartOver) {
  NodeGraph graph;
  addMesh(graph, 2);
  SimulationNode* node = add(graph, "Gray-Scott");
  findMenuItem("Multiply")->add(graph, lent);
  graph.flushPendingLinks();
  graph.evaluate();
  const std::vector<Values> start = outputArrays(*node);
  runSteps(graph, *node, 5);
  ASSERT_EQ(saveProject(path, graph, {}), "");
  const json good = json::parse(readFile(path));
  ASSERT_TRUE(good["nodes"][1].contains("data"));
  const json run = good["nodes"][1]["data"]["run"];
  ASSERT_EQ(run["iterations"], 5);

  struct Damage {
    const char* name;
    std::function<void(json&)> change;
    std::string refusal;  // empty: opens, with a note, starting over
  };
  const std::vector<Damage> damages = {
      {"iterations negative", [](json& p) { p["nodes"][1]["data"]["run"]["iterations"] = -3; },
       "\"iterations\" is not a count of iterations"},
      {"iterations beyond int", [](json& p) { p["nodes"][1]["data"]["run"]["iterations"] = 1LL << 40; },
       "\"iterations\" is not a count of iterations"},
      {"an array missing", [](json& p) { p["nodes"][1]["data"]["run"].erase("v"); }, "has no \"v\""},
      {"an unknown entry", [](json& p) { p["nodes"][1]["data"]["run"]["w"] = 1; }, "unknown entry \"w\""},
      {"not base64", [](json& p) { p["nodes"][1]["data"]["run"]["u"]["zlib"] = "*** not base64 ***"; }, "\"u\""},
      {"a run on a node that keeps none",
       [run](json& p) {
         p["nodes"][2]["data"] = {{"run", run}};
       },
       "keeps no \"data\""},
      {"for another mesh",
       [](json& p) {
         json& u = p["nodes"][1]["data"]["run"]["u"];
         u["count"] = u["count"].get<int>() + 1;
       },
       ""},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    json changed = good;
    damage.change(changed);
    ProjectLoad opened = parseProject(changed.dump(), folder.path, lent);
    if (!damage.refusal.empty()) {
      EXPECT_EQ(opened.graph, nullptr);
      EXPECT_NE(opened.message.find(damage.refusal), std::string::npos) << opened.message;
      continue;
    }
    ASSERT_NE(opened.graph, nullptr) << opened.message;
    EXPECT_NE(opened.message.find("does not fit the mesh's"), std::string::npos) << opened.message;
    opened.graph->evaluate();
    SimulationNode* reopened = twin(*opened.graph, *node);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->iterationCount.load(), 0);
    EXPECT_EQ(outputArrays(*reopened), start);
  }
}

}  // namespace
