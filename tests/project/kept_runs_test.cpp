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
    NodeGraph graph(context);
    addMesh(graph, 2);
    SimulationNode* node = c.build(graph);
    graph.evaluate();
    runSteps(graph, *node, 40);
    ASSERT_EQ(node->iterationCount.load(), 40);
    ASSERT_EQ(saveProject(path, graph, {}), "");

    ProjectLoad opened = loadProject(path, context, lent);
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
    NodeGraph graph(context);
    addMesh(graph, 2);
    SimulationNode* node = c.build(graph);
    graph.evaluate();
    node->reset();
    const std::vector<Values> start = outputArrays(*node);
    KeptRun misfit{12, {}};
    for (const std::string& name : node->keptArrayNames()) {
      misfit.arrays.emplace_back(name, Values(7, 0.5f));
    }
    node->resumeOnOpen(std::move(misfit));
    ASSERT_NO_THROW(node->reset());
    EXPECT_EQ(node->iterationCount.load(), 0);
    EXPECT_EQ(outputArrays(*node), start);
  }
}

TEST_F(KeptRuns, ASaveDuringPlayKeepsAStateOfItsOwnIteration) {
  NodeGraph graph(context);
  addMesh(graph, 2);
  SimulationNode* playing = add(graph, "Gray-Scott");
  graph.evaluate();
  playing->play();
  ASSERT_TRUE(testsupport::waitFor([&] { return playing->iterationCount.load() >= 20; }));
  ASSERT_EQ(saveProject(path, graph, {}), "");
  EXPECT_TRUE(playing->isRunning()) << "saving stopped the run";
  playing->stop();

  ProjectLoad opened = loadProject(path, context, lent);
  ASSERT_NE(opened.graph, nullptr) << opened.message;
  opened.graph->evaluate();
  SimulationNode* reopened = twin(*opened.graph, *playing);
  ASSERT_NE(reopened, nullptr);
  const int kept = reopened->iterationCount.load();
  EXPECT_GE(kept, 20);

  // The saved graph reset to its seed and run to the kept count.
  playing->reset();
  runSteps(graph, *playing, kept);
  EXPECT_EQ(outputArrays(*reopened), outputArrays(*playing));
}

TEST_F(KeptRuns, WithKeepResultOffTheRunStartsOverFromItsSeed) {
  NodeGraph graph(context);
  addMesh(graph, 2);
  SimulationNode* node = add(graph, "Gray-Scott");
  graph.evaluate();
  const std::vector<Values> start = outputArrays(*node);
  runSteps(graph, *node, 10);
  node->simulationParams.group.entry("keep result in project").commit(false);
  ASSERT_EQ(saveProject(path, graph, {}), "");
  EXPECT_FALSE(json::parse(readFile(path))["nodes"][1].contains("data"));

  ProjectLoad opened = loadProject(path, context, lent);
  ASSERT_NE(opened.graph, nullptr) << opened.message;
  opened.graph->evaluate();
  SimulationNode* reopened = twin(*opened.graph, *node);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->iterationCount.load(), 0);
  EXPECT_EQ(outputArrays(*reopened), start);
}

TEST_F(KeptRuns, DamagedRunsAreRefusedAndMisfittingOnesStartOver) {
  NodeGraph graph(context);
  addMesh(graph, 2);
  SimulationNode* node = add(graph, "Gray-Scott");
  add(graph, "Venation");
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
    ProjectLoad opened = parseProject(changed.dump(), folder.path, context, lent);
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
