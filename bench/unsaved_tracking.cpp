// What a frame pays to know whether the project has unsaved changes. Before edits were commands, the
// view wrote the whole project's text every frame (ProjectText::Work, which stands for painted weights
// by their hash) and compared it with the saved text; now it compares the revision numbers, and its
// per-frame work is watching for edits still in progress: the viewed node's parameters and the nodes'
// places. Both rows run on the same graph: the dense preset petal with a Paint node, a Gray-Scott node
// coloured through a ramp, a random selection growing veins, and their imprint.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "camera/camera.h"
#include "mesh/mesh_node.h"
#include "node/node_graph.h"
#include "project/graph_commands.h"
#include "project/node_menu.h"
#include "project/project_file.h"
#include "support/fake_window_input.h"
#include "weights/paint_node.h"

namespace {

struct Scene {
  Camera camera{glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), 3.0f};
  FakeWindowInput input;
  std::unique_ptr<NodeGraph> graph;
  NodePositions positions;
  Node* viewed = nullptr;
  bool ok = false;

  Scene() {
    graph = std::make_unique<NodeGraph>();
    auto* mesh = graph->addNode<MeshNode>();
    mesh->selectedPreset = 1;  // the dense petal
    mesh->currentFile = MeshNode::presetFiles[1];
    if (!mesh->load()) {
      return;
    }
    const NodeMenuContext lent{&camera, &input};
    Node* paint = findMenuItem("Paint")->add(*graph, lent);
    Node* grayScott = findMenuItem("Gray-Scott")->add(*graph, lent);
    Node* ramp = findMenuItem("Color ramp")->add(*graph, lent);
    Node* selection = findMenuItem("Random selection")->add(*graph, lent);
    Node* venation = findMenuItem("Venation")->add(*graph, lent);
    Node* imprint = findMenuItem("Venation imprint")->add(*graph, lent);
    graph->flushPendingLinks();
    graph->createLink(grayScott->findOutput("u concentrations"), ramp->findInput("vertex values"));
    graph->createLink(grayScott->findOutput("u concentrations"), &selection->inputs[1]);  // its values
    graph->createLink(selection->findOutput("vertex selection"), venation->findInput("root vertices"));
    graph->createLink(venation->findOutput("venation"), imprint->findInput("venation"));
    graph->evaluate();
    std::vector<float>& weights = static_cast<PaintNode*>(paint)->paint()->weights;
    for (std::size_t v = 0; v < weights.size(); v += 3) {
      weights[v] = 0.5f;
    }
    float x = 0.0f;
    for (NodeVertex v = 0; v < boost::num_vertices(graph->graph()); ++v) {
      positions[graph->graph()[v]->id] = glm::vec2(x += 200.0f, 0.0f);
    }
    viewed = grayScott;
    ok = true;
  }
};

Scene& scene() {
  static Scene instance;
  return instance;
}

// The old way: the work's text, written and compared every frame.
void BM_ProjectTextEveryFrame(benchmark::State& state) {
  Scene& s = scene();
  if (!s.ok) {
    state.SkipWithError("no preset petal");
    return;
  }
  const std::filesystem::path folder = std::filesystem::current_path();
  const std::string saved = formatProject(*s.graph, s.positions, folder, ProjectText::Work);
  for (auto _ : state) {
    const std::string text = formatProject(*s.graph, s.positions, folder, ProjectText::Work);
    benchmark::DoNotOptimize(text != saved);
  }
}

// Now: the viewed node's parameters before and after its panel, and every node's place.
void BM_EditWatchesEveryFrame(benchmark::State& state) {
  Scene& s = scene();
  if (!s.ok) {
    state.SkipWithError("no preset petal");
    return;
  }
  for (auto _ : state) {
    const nlohmann::json before = parameterState(*s.viewed);
    const nlohmann::json after = parameterState(*s.viewed);
    std::map<int, glm::vec2> places;
    for (NodeVertex v = 0; v < boost::num_vertices(s.graph->graph()); ++v) {
      const int id = s.graph->graph()[v]->id;
      places[id] = s.positions[id];
    }
    benchmark::DoNotOptimize(before != after);
    benchmark::DoNotOptimize(places.size());
  }
}

BENCHMARK(BM_ProjectTextEveryFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditWatchesEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
