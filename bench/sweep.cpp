// What a local sweep costs beside its simulations: one "orvessa run" of Gray-Scott on the dense preset
// against a sweep of 8 such jobs run one per core. The sweep row reports `overhead`, its time divided
// by (8 / cores) times the single run's time from the same process: 1 means starting processes,
// loading the mesh and writing files cost nothing beside the simulation.
//   ORVESSA_SOURCE_DIR=<checkout> bench_sweep
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench_folder.h"
#include "mesh/mesh_node.h"
#include "node/node_graph.h"
#include "node/parameter_group.h"
#include "project/node_menu.h"
#include "project/project_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int kIterations = 1500;
constexpr int kJobs = 8;

// The project and the sweep file, in a folder of this process.
struct Scene {
  BenchFolder bench{"orvessa_bench_sweep"};
  const fs::path& folder = bench.path;
  bool ok = false;
  double singleSeconds = 0.0;

  Scene() {
    NodeGraph graph;
    auto* mesh = graph.addNode<MeshNode>();
    mesh->selectedPreset = 1;  // the dense petal
    mesh->currentFile = MeshNode::presetFiles[1];
    if (!mesh->load()) {
      return;
    }
    Node* grayScott = findMenuItem("Gray-Scott")->add(graph, {});
    Node* ramp = findMenuItem("Color ramp")->add(graph, {});
    Node* output = findMenuItem("Colored mesh")->add(graph, {});
    graph.flushPendingLinks();
    graph.createLink(grayScott->findOutput("u concentrations"), ramp->findInput("vertex values"));
    graph.createLink(ramp->findOutput("vertex colors"), output->findInput("vertex colors"));
    ok = saveProject(folder / "dense.orvessa", graph, {}).empty();
    std::ofstream(folder / "sweep.json") << R"({"project": "dense.orvessa", "iterations": )" << kIterations
                                         << R"(, "vary": {"Gray-Scott.seed": [1, 2, 3, 4, 5, 6, 7, 8]}})";
  }
};

Scene& scene() {
  static Scene instance;
  return instance;
}

// Wall-clock seconds of one shell command; negative when it failed.
double timed(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return status == 0 ? seconds : -1.0;
}

std::string program() {
  return std::string("'") + ORVESSA_PROGRAM + "'";
}

void BM_OneRun(benchmark::State& state) {
  if (!scene().ok) {
    state.SkipWithError("the dense preset was not found");
    return;
  }
  for (auto _ : state) {
    const double seconds =
        timed(program() + " run '" + (scene().folder / "dense.orvessa").string() + "' --iterations " +
              std::to_string(kIterations) + " --out '" + (scene().folder / "one").string() + "' >/dev/null 2>&1");
    if (seconds < 0) {
      state.SkipWithError("orvessa run failed");
      return;
    }
    scene().singleSeconds = seconds;
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_OneRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SweepOfEight(benchmark::State& state) {
  if (!scene().ok || scene().singleSeconds <= 0.0) {
    state.SkipWithError("needs BM_OneRun first");
    return;
  }
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  for (auto _ : state) {
    fs::remove_all(scene().folder / "grid");
    const double seconds =
        timed(program() + " sweep '" + (scene().folder / "sweep.json").string() + "' --out '" +
              (scene().folder / "grid").string() + "' --jobs " + std::to_string(cores) + " >/dev/null 2>&1");
    if (seconds < 0) {
      state.SkipWithError("orvessa sweep failed");
      return;
    }
    state.SetIterationTime(seconds);
    state.counters["overhead"] = seconds / (static_cast<double>(kJobs) / cores * scene().singleSeconds);
  }
}
BENCHMARK(BM_SweepOfEight)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
