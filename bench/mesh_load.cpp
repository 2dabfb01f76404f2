// Loading a petal file into a merged mesh, against Assimp reading the same file.
//   ORVESSA_SOURCE_DIR=<checkout> bench_mesh_load     (or run from the checkout so that data/ is found)
// Meshes: the presets, and generated petals of about 100,000 and 1,000,000 vertices written once into
// the temporary folder, as binary and ASCII PLY and as OBJ (which goes through Assimp for us too, with
// our join of equal corners and our merge on top). Ours reads, parses, completes and builds the half-edge
// mesh, then drops what only the GPU keeps (the wireframe), as a Mesh does once uploaded. Assimp reads
// the file with no post-processing (no connectivity at all) and with vertex joining, the nearest it
// comes to our merged vertices. OursWatched is Ours as the Mesh node loads in the background, with a
// control to report to and to be cancelled through. Counters: peak_MB is the most memory held at once
// during the load, retained_MB what the loaded result keeps, gpu_MB the arrays a Mesh uploads; compare
// rows of one run.
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <assimp/Importer.hpp>

#include "mesh/complete_mesh_data.h"
#include "mesh/elements/half_edge_mesh.h"
#include "mesh/mesh.h"
#include "mesh/mesh_import.h"
#include "mesh/mesh_load.h"
#include "mesh/ply.h"
#include "petal_shapes.h"
#include "row_mesher.h"

// Every allocation of the program is counted, Assimp's included, by its usable size.
namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void* countedAllocation(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) {
    throw std::bad_alloc();
  }
  const std::size_t live = liveBytes += malloc_usable_size(p);
  std::size_t peak = peakBytes.load();
  while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
  }
  return p;
}

void countedFree(void* p) {
  if (p != nullptr) {
    liveBytes -= malloc_usable_size(p);
    std::free(p);
  }
}

}  // namespace

void* operator new(std::size_t size) {
  return countedAllocation(size);
}
void* operator new[](std::size_t size) {
  return countedAllocation(size);
}
void operator delete(void* p) noexcept {
  countedFree(p);
}
void operator delete[](void* p) noexcept {
  countedFree(p);
}
void operator delete(void* p, std::size_t) noexcept {
  countedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  countedFree(p);
}

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

struct MeshFile {
  std::string name;
  std::string path;
};

std::filesystem::path presetFolder() {
  const char* source = std::getenv("ORVESSA_SOURCE_DIR");
  return source != nullptr ? std::filesystem::path(source) / "data" : "data";
}

// The arrays as an OBJ file writes them: every position, texture coordinate and normal once, and faces
// naming all three by one index.
void writeObj(const MeshData& data, const std::filesystem::path& path) {
  std::ofstream out(path);
  char line[128];
  for (const glm::vec3& p : data.positions) {
    out.write(line, std::snprintf(line, sizeof line, "v %.9g %.9g %.9g\n", p.x, p.y, p.z));
  }
  for (const glm::vec2& t : data.uvs) {
    out.write(line, std::snprintf(line, sizeof line, "vt %.9g %.9g\n", t.x, t.y));
  }
  for (const glm::vec3& n : data.normals) {
    out.write(line, std::snprintf(line, sizeof line, "vn %.9g %.9g %.9g\n", n.x, n.y, n.z));
  }
  const std::vector<std::uint32_t>& indices = data.triangleIndices;
  for (std::size_t i = 0; i < indices.size(); i += 3) {
    const unsigned a = indices[i] + 1, b = indices[i + 1] + 1, c = indices[i + 2] + 1;
    out.write(line, std::snprintf(line, sizeof line, "f %u/%u/%u %u/%u/%u %u/%u/%u\n", a, a, a, b, b, b, c, c, c));
  }
}

// Writes a generated petal of about `vertices` vertices as binary and ASCII PLY and as OBJ, unless
// already there.
void writeGenerated(int vertices, const std::filesystem::path& folder, std::vector<MeshFile>& files) {
  const std::string stem = "petal_" + std::to_string(vertices / 1000) + "k";
  const std::filesystem::path binary = folder / (stem + "_binary.ply");
  const std::filesystem::path ascii = folder / (stem + "_ascii.ply");
  const std::filesystem::path obj = folder / (stem + ".obj");
  if (!std::filesystem::exists(binary) || !std::filesystem::exists(ascii) || !std::filesystem::exists(obj)) {
    const PetalShape shape = platycodonPetal();
    RowMeshOptions options;
    options.spacing = spacingForVertexCount(shape, vertices);
    const MeshData data = meshRows(shape, options);
    const MeshArrays arrays{data.positions, data.normals, data.uvs, data.triangleIndices};
    savePly(binary.string(), arrays, {}, true);
    savePly(ascii.string(), arrays, {}, false);
    writeObj(data, obj);
  }
  files.push_back({stem + "_binary", binary.string()});
  files.push_back({stem + "_ascii", ascii.string()});
  files.push_back({stem + "_obj", obj.string()});
}

const std::vector<MeshFile>& meshFiles() {
  static const std::vector<MeshFile> files = [] {
    std::vector<MeshFile> list;
    for (const char* preset : {"platycodon", "platycodon_dense", "mimulus"}) {
      list.push_back({preset, (presetFolder() / (std::string(preset) + ".ply")).string()});
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orvessa_bench_mesh_load";
    std::filesystem::create_directories(folder);
    writeGenerated(100000, folder, list);
    writeGenerated(1000000, folder, list);
    return list;
  }();
  return files;
}

// loadPly prints a status line per load; a benchmark table has no room for them.
struct QuietConsole {
  std::ostringstream sink;
  std::streambuf* saved = std::cout.rdbuf(sink.rdbuf());
  ~QuietConsole() { std::cout.rdbuf(saved); }
};

std::unique_ptr<HalfEdgeMesh> loadOurs(const std::string& path) {
  MeshData data;
  if (path.ends_with(".obj") ? !importMeshFile(path, MeshFormat::Obj, data).empty() : loadPly(path, data) != kPlyOk) {
    return nullptr;
  }
  completeMeshData(data);
  auto mesh = std::make_unique<HalfEdgeMesh>(std::move(data.positions), std::move(data.normals), std::move(data.uvs),
                                             std::move(data.triangleIndices));
  mesh->releaseLineIndices();
  return mesh;
}

std::size_t gpuBytes(const HalfEdgeMesh& mesh, std::size_t lineIndices) {
  return mesh._positions.size() * sizeof(glm::vec3) + mesh._normals.size() * sizeof(glm::vec3) +
         mesh._uvs.size() * sizeof(glm::vec2) + (mesh._triangleIndices.size() + lineIndices) * sizeof(std::uint32_t);
}

// Times `load` per iteration (the result is destroyed outside the timing) and records the memory
// counters of the last iteration. `check` says whether a result is right.
template <class Load, class Check>
void run(benchmark::State& state, Load load, Check check) {
  const std::string& path = meshFiles()[static_cast<std::size_t>(state.range(0))].path;
  state.SetLabel(meshFiles()[static_cast<std::size_t>(state.range(0))].name);
  QuietConsole quiet;
  std::size_t peak = 0, retained = 0;
  bool right = true;
  for (auto _ : state) {
    const std::size_t before = liveBytes.load();
    peakBytes.store(before);
    const auto start = std::chrono::steady_clock::now();
    auto result = load(path);
    const auto stop = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    peak = peakBytes.load() - before;
    retained = liveBytes.load() - before;
    right = right && check(result);
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / kMegabyte;
  state.counters["retained_MB"] = static_cast<double>(retained) / kMegabyte;
  if (!right) {
    state.SkipWithError("load failed or gave a wrong mesh");
  }
}

void BM_Ours(benchmark::State& state) {
  std::size_t gpu = 0;
  run(state, loadOurs, [&](const std::unique_ptr<HalfEdgeMesh>& mesh) {
    if (!mesh) {
      return false;
    }
    // The wireframe was dropped: count it as uploaded, one line per edge.
    std::size_t edges = 0;
    for (const HalfEdge& he : mesh->halfEdges()) {
      edges += he.opposite == nullptr || he.opposite > &he ? 1 : 0;
    }
    gpu = gpuBytes(*mesh, 2 * edges);
    return mesh->vertices().size() > 0 && mesh->_lineIndices.empty();
  });
  state.counters["gpu_MB"] = static_cast<double>(gpu) / kMegabyte;
}

// The load as the Mesh node runs it on its worker: through a control that the panel watches and that a
// cancel reaches, so that what watching costs shows beside Ours.
std::unique_ptr<Mesh> loadWatched(const std::string& path) {
  MeshLoadControl control;
  std::unique_ptr<Mesh> mesh = loadMeshFile(path, &control).mesh;
  if (mesh) {
    mesh->elements.releaseLineIndices();
  }
  return mesh;
}

void BM_OursWatched(benchmark::State& state) {
  run(state, loadWatched, [](const std::unique_ptr<Mesh>& mesh) { return mesh && !mesh->elements.vertices().empty(); });
}

std::unique_ptr<Assimp::Importer> loadAssimp(const std::string& path, unsigned flags) {
  auto importer = std::make_unique<Assimp::Importer>();
  importer->ReadFile(path, flags);
  return importer;
}

bool assimpLoaded(const std::unique_ptr<Assimp::Importer>& importer) {
  const aiScene* scene = importer->GetScene();
  return scene != nullptr && scene->mNumMeshes == 1 && scene->mMeshes[0]->mNumVertices > 0;
}

void BM_AssimpRead(benchmark::State& state) {
  run(
      state, [](const std::string& path) { return loadAssimp(path, 0); }, assimpLoaded);
}

void BM_AssimpJoinVertices(benchmark::State& state) {
  run(
      state, [](const std::string& path) { return loadAssimp(path, aiProcess_JoinIdenticalVertices); }, assimpLoaded);
}

void fileArguments(benchmark::internal::Benchmark* benchmark) {
  for (std::size_t i = 0; i < meshFiles().size(); ++i) {
    benchmark->Arg(static_cast<std::int64_t>(i));
  }
}

}  // namespace

BENCHMARK(BM_Ours)->Apply(fileArguments)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursWatched)->Apply(fileArguments)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpRead)->Apply(fileArguments)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpJoinVertices)->Apply(fileArguments)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
