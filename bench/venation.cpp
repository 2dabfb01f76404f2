// Vein growth on the preset petals from 5 roots with default parameters.
//   BM_VenationToSaturation  build the model and step until nothing grows for 50 steps: the time to
//                            saturation, the steps taken and steps per second
//   BM_VenationSteps         the first 300 steps on a preset (argument 1 = 0) and on a 4x denser
//                            remesh of it (argument 1 = 1, every triangle split in four), with the
//                            sums over those steps of active sources x new nodes and of
//                            sources x all nodes; compare the time ratio with both in one run
//   ORVESSA_SOURCE_DIR=<checkout> bench_venation
#include <chrono>
#include <map>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include "petal_meshes.h"
#include "venation/venation.h"

namespace {

constexpr std::uint32_t kSeed = 7;
constexpr int kQuietSteps = 50;
constexpr int kComparedSteps = 300;

std::vector<std::size_t> fiveRoots(const HalfEdgeMesh& mesh) {
  std::vector<std::size_t> roots;
  for (std::size_t i = 0; i < 5; ++i) {
    roots.push_back(i * mesh.vertices().size() / 5);
  }
  return roots;
}

// Every triangle split in four at its edge midpoints; the original attribute indices come first,
// so the merged vertices of the preset keep their indices.
std::unique_ptr<HalfEdgeMesh> subdivided(const HalfEdgeMesh& mesh) {
  const MeshArrays in = mesh.arrays();
  MeshData data{in._positions, in._normals, in._uvs, {}};
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> midpoints;
  const auto midpoint = [&](std::uint32_t a, std::uint32_t b) {
    const auto key = std::minmax(a, b);
    const auto [entry, added] = midpoints.try_emplace(key, static_cast<std::uint32_t>(data.positions.size()));
    if (added) {
      data.positions.push_back((in._positions[key.first] + in._positions[key.second]) * 0.5f);
      data.normals.push_back(glm::normalize(in._normals[key.first] + in._normals[key.second]));
      if (!in._uvs.empty()) {
        data.uvs.push_back((in._uvs[key.first] + in._uvs[key.second]) * 0.5f);
      }
    }
    return entry->second;
  };
  for (std::size_t t = 0; t < in._triangleIndices.size(); t += 3) {
    const std::uint32_t a = in._triangleIndices[t], b = in._triangleIndices[t + 1], c = in._triangleIndices[t + 2];
    const std::uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
    data.triangleIndices.insert(data.triangleIndices.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
  }
  return bench::makeMesh(std::move(data));
}

// The shape every grown network must have: one parent for every node but the roots.
bool wellFormed(const VeinGraph& graph, std::size_t roots) {
  std::vector<int> parents(graph.size(), 0);
  for (const VeinEdge& edge : graph.edges()) {
    ++parents[edge.child];
  }
  for (std::size_t i = 0; i < graph.size(); ++i) {
    if (parents[i] != (i < roots ? 0 : 1)) {
      return false;
    }
  }
  return graph.size() > roots;
}

void BM_VenationToSaturation(benchmark::State& state) {
  const HalfEdgeMesh* mesh = bench::petalMesh(static_cast<int>(state.range(0)));
  if (!mesh) {
    return state.SkipWithError("preset not found; set ORVESSA_SOURCE_DIR");
  }
  const std::vector<std::size_t> roots = fiveRoots(*mesh);
  VenationParams params;
  int steps = 0;
  double stepSeconds = 0.0;
  std::size_t nodes = 0;
  bool formed = true;
  for (auto _ : state) {
    Venation venation(*mesh, params, roots, kSeed);
    const auto start = std::chrono::steady_clock::now();
    steps = 0;
    for (int quiet = 0; quiet < kQuietSteps; ++steps) {
      venation.step();
      quiet = venation.newestNodes().empty() ? quiet + 1 : 0;
    }
    stepSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    nodes = venation.graph().size();
    formed = formed && wellFormed(venation.graph(), roots.size());
  }
  if (!formed) {
    state.SkipWithError("a grown network lost its tree shape");
  }
  state.counters["steps"] = steps;
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["steps_per_second"] = steps / stepSeconds;
  state.SetLabel(bench::meshName(static_cast<int>(state.range(0))));
}

// Sources inside the growth region.
std::size_t activeSources(const Venation& venation) {
  std::size_t active = 0;
  for (std::size_t t = 0; t < venation.mesh().triangles().size(); ++t) {
    if (venation.isIncluded(venation.mesh().triangle(t))) {
      active += venation.sourcesIn(t).size();
    }
  }
  return active;
}

void BM_VenationSteps(benchmark::State& state) {
  const HalfEdgeMesh* preset = bench::petalMesh(static_cast<int>(state.range(0)));
  if (!preset) {
    return state.SkipWithError("preset not found; set ORVESSA_SOURCE_DIR");
  }
  static std::map<int, std::unique_ptr<HalfEdgeMesh>> denser;
  if (state.range(1) != 0 && !denser[static_cast<int>(state.range(0))]) {
    denser[static_cast<int>(state.range(0))] = subdivided(*preset);
  }
  const HalfEdgeMesh& mesh = state.range(1) != 0 ? *denser[static_cast<int>(state.range(0))] : *preset;
  const std::vector<std::size_t> roots = fiveRoots(mesh);
  VenationParams params;
  for (auto _ : state) {
    state.PauseTiming();
    Venation venation(mesh, params, roots, kSeed);
    state.ResumeTiming();
    for (int i = 0; i < kComparedSteps; ++i) {
      venation.step();
    }
    benchmark::DoNotOptimize(venation.graph().size());
  }
  // The same run again, untimed, for the work it did (the seed makes it the same run).
  Venation replay(mesh, params, roots, kSeed);
  double activeTimesNew = 0.0, sourcesTimesAll = 0.0;
  for (int i = 0; i < kComparedSteps; ++i) {
    const double active = static_cast<double>(activeSources(replay));
    const double sources = static_cast<double>(replay.sourceCount());
    replay.step();
    activeTimesNew += active * static_cast<double>(replay.newestNodes().size());
    sourcesTimesAll += sources * static_cast<double>(replay.graph().size());
  }
  if (!wellFormed(replay.graph(), roots.size())) {
    state.SkipWithError("a grown network lost its tree shape");
  }
  state.counters["triangles"] = static_cast<double>(mesh.triangles().size());
  state.counters["active_x_new"] = activeTimesNew;
  state.counters["sources_x_all"] = sourcesTimesAll;
  state.counters["nodes"] = static_cast<double>(replay.graph().size());
  state.SetLabel(std::string(bench::meshName(static_cast<int>(state.range(0)))) +
                 (state.range(1) != 0 ? " x4 denser" : ""));
}

}  // namespace

BENCHMARK(BM_VenationToSaturation)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_VenationSteps)->ArgsProduct({{0, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);
