// PLY parsing and half-edge building on the preset petals.
//   ORVESSA_SOURCE_DIR=<checkout> bench_ply     (or run from the checkout so that data/ is found)
// Parsing is reported in bytes per second, against a straightforward iostream reader of the same
// ASCII file; building is reported per vertex at two sizes, which should match if building is linear.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "mesh/elements/half_edge_mesh.h"
#include "mesh/ply.h"

namespace {

std::string readPreset(const char* file) {
  const char* source = std::getenv("ORVESSA_SOURCE_DIR");
  const std::filesystem::path folder = source != nullptr ? std::filesystem::path(source) / "data" : "data";
  std::ifstream stream(folder / file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The obvious reader for the layout this program writes: skip the header, then stream >> every value.
MeshData parseWithStream(const std::string& bytes) {
  std::istringstream stream(bytes);
  std::string line;
  std::size_t vertices = 0;
  std::size_t faces = 0;
  while (std::getline(stream, line) && line != "end_header") {
    std::istringstream words(line);
    std::string keyword, name;
    words >> keyword >> name;
    if (keyword == "element") {
      (name == "vertex" ? vertices : faces) = std::stoul(line.substr(line.rfind(' ') + 1));
    }
  }
  MeshData data;
  data.positions.resize(vertices);
  data.normals.resize(vertices);
  data.uvs.resize(vertices);
  for (std::size_t i = 0; i < vertices; ++i) {
    stream >> data.positions[i].x >> data.positions[i].y >> data.positions[i].z >> data.normals[i].x >>
        data.normals[i].y >> data.normals[i].z >> data.uvs[i].x >> data.uvs[i].y;
  }
  data.triangleIndices.resize(3 * faces);
  for (std::size_t f = 0; f < faces; ++f) {
    int count = 0;
    stream >> count >> data.triangleIndices[3 * f] >> data.triangleIndices[3 * f + 1] >>
        data.triangleIndices[3 * f + 2];
  }
  return data;
}

template <class Parse>
void runParse(benchmark::State& state, const char* file, Parse parse) {
  const std::string bytes = readPreset(file);
  MeshData data;
  for (auto _ : state) {
    data = parse(bytes);
    benchmark::DoNotOptimize(data.positions.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  MeshData reference;
  if (bytes.empty() || parsePly(bytes, reference) != kPlyOk || data.positions != reference.positions ||
      data.triangleIndices != reference.triangleIndices || data.positions.empty()) {
    state.SkipWithError("parsed data wrong or preset missing");
  }
}

void BM_ParseAscii(benchmark::State& state) {
  runParse(state, "platycodon.ply", [](const std::string& bytes) {
    MeshData data;
    parsePly(bytes, data);
    return data;
  });
}
BENCHMARK(BM_ParseAscii)->Unit(benchmark::kMillisecond);

void BM_ParseAsciiWithIostream(benchmark::State& state) {
  runParse(state, "platycodon.ply", parseWithStream);
}
BENCHMARK(BM_ParseAsciiWithIostream)->Unit(benchmark::kMillisecond);

void BM_ParseBinaryDense(benchmark::State& state) {
  runParse(state, "platycodon_dense.ply", [](const std::string& bytes) {
    MeshData data;
    parsePly(bytes, data);
    return data;
  });
}
BENCHMARK(BM_ParseBinaryDense)->Unit(benchmark::kMillisecond);

void runBuild(benchmark::State& state, const char* file) {
  MeshData data;
  parsePly(readPreset(file), data);
  std::size_t vertices = 0;
  std::size_t borders = 0;
  for (auto _ : state) {
    const HalfEdgeMesh mesh(data.positions, data.normals, data.uvs, data.triangleIndices);
    vertices = mesh.vertices().size();
    borders = 0;
    for (const HalfEdge& he : mesh.halfEdges()) {
      borders += he.opposite == nullptr ? 1 : 0;
    }
    benchmark::DoNotOptimize(borders);
  }
  state.counters["vertices"] = static_cast<double>(vertices);
  state.counters["per_vertex"] = benchmark::Counter(
      static_cast<double>(vertices), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  // A petal is one open sheet: some border, far fewer border half-edges than half-edges.
  if (vertices == 0 || borders == 0 || borders * 10 > data.triangleIndices.size()) {
    state.SkipWithError("built mesh wrong or preset missing");
  }
}

void BM_BuildHalfEdgeMesh(benchmark::State& state) {
  runBuild(state, "platycodon.ply");
}
BENCHMARK(BM_BuildHalfEdgeMesh)->Unit(benchmark::kMillisecond);

void BM_BuildHalfEdgeMeshDense(benchmark::State& state) {
  runBuild(state, "platycodon_dense.ply");
}
BENCHMARK(BM_BuildHalfEdgeMeshDense)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
