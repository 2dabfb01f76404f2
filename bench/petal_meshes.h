// The meshes the simulation benchmarks run on: the three preset petals and a generated petal of about
// 500,000 vertices, each built once per benchmark program. Argument k of a benchmark is mesh k.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "mesh/elements/half_edge_mesh.h"
#include "mesh/ply.h"
#include "petal_shapes.h"
#include "row_mesher.h"

namespace bench {

inline constexpr int meshCount = 4;

inline std::unique_ptr<HalfEdgeMesh> makeMesh(MeshData&& data) {
  return std::make_unique<HalfEdgeMesh>(std::move(data.positions), std::move(data.normals), std::move(data.uvs),
                                        std::move(data.triangleIndices));
}

inline std::unique_ptr<HalfEdgeMesh> buildMesh(int index) {
  if (index == 3) {
    const PetalShape shape = platycodonPetal();
    RowMeshOptions options;
    options.spacing = spacingForVertexCount(shape, 500000);
    return makeMesh(meshRows(shape, options));
  }
  static const char* files[] = {"platycodon.ply", "platycodon_dense.ply", "mimulus.ply"};
  const char* source = std::getenv("ORVESSA_SOURCE_DIR");
  const std::filesystem::path folder = source != nullptr ? std::filesystem::path(source) / "data" : "data";
  MeshData data;
  if (loadPly((folder / files[index]).string(), data) != kPlyOk) {
    return nullptr;
  }
  return makeMesh(std::move(data));
}

// Mesh `index` (0 to meshCount - 1), built on first use; null when a preset cannot be read.
inline const HalfEdgeMesh* petalMesh(int index) {
  static std::vector<std::unique_ptr<HalfEdgeMesh>> meshes(meshCount);
  static std::vector<bool> built(meshCount, false);
  if (!built[index]) {
    meshes[index] = buildMesh(index);
    built[index] = true;
  }
  return meshes[index].get();
}

inline const char* meshName(int index) {
  static const char* names[] = {"platycodon", "platycodon_dense", "mimulus", "generated_500k"};
  return names[index];
}

// With repetitions, the aggregates also report the fastest repetition ("_min"): on a shared machine
// other work only ever adds time, so the minimum time is the steadiest figure to compare two kernels
// by (the row's rate counters are their own minimum, so read its times). ->Apply(bench::fastestRepetition).
inline void fastestRepetition(benchmark::internal::Benchmark* b) {
  b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

// One benchmark run per mesh, with the fastest repetition reported: ->Apply(bench::meshArguments).
inline void meshArguments(benchmark::internal::Benchmark* b) {
  for (int mesh = 0; mesh < meshCount; ++mesh) {
    b->Arg(mesh);
  }
  fastestRepetition(b);
}

}  // namespace bench
