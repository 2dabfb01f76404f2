// Picking the mesh with a ray, as every paint-stroke event does: the linear scan over all triangles
// against the bounding-volume hierarchy, on the three presets and a generated petal of about 1,000,000
// triangles. After timing, every ray's hierarchy answer is checked against the linear one.
//   ORVESSA_SOURCE_DIR=<checkout> bench_picking
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include "mesh/util/geometry.h"
#include "mesh/util/triangle_bvh.h"
#include "petal_meshes.h"

namespace {

struct Ray {
  glm::vec3 origin;
  glm::vec3 direction;
};

// Rays as strokes cast them: from eyes around the petal towards points on it (mostly hits).
std::vector<Ray> strokeRays(const HalfEdgeMesh& mesh, int count) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_int_distribution<std::size_t> corner(0, mesh._triangleIndices.size() - 1);
  std::vector<Ray> rays;
  for (int i = 0; i < count; ++i) {
    const glm::vec3 eye = 3.0f * glm::normalize(glm::vec3(unit(random), unit(random), unit(random)));
    const glm::vec3 target = mesh._positions[mesh._triangleIndices[corner(random)]] +
                             0.01f * glm::vec3(unit(random), unit(random), unit(random));
    rays.push_back({eye, target - eye});
  }
  return rays;
}

void setUp(benchmark::State& state, const HalfEdgeMesh*& mesh, std::vector<Ray>& rays) {
  mesh = bench::petalMesh(static_cast<int>(state.range(0)));
  if (mesh == nullptr) {
    state.SkipWithError("preset not found: set ORVESSA_SOURCE_DIR");
    return;
  }
  rays = strokeRays(*mesh, 64);
  state.SetLabel(bench::meshName(static_cast<int>(state.range(0))));
  state.counters["triangles"] = static_cast<double>(mesh->triangles().size());
}

void LinearPick(benchmark::State& state) {
  const HalfEdgeMesh* mesh = nullptr;
  std::vector<Ray> rays;
  setUp(state, mesh, rays);
  if (mesh == nullptr) {
    return;
  }
  std::size_t next = 0;
  for (auto _ : state) {
    const Ray& ray = rays[next++ % rays.size()];
    benchmark::DoNotOptimize(intersectRay(ray.origin, ray.direction, *mesh));
  }
}

void BvhPick(benchmark::State& state) {
  const HalfEdgeMesh* mesh = nullptr;
  std::vector<Ray> rays;
  setUp(state, mesh, rays);
  if (mesh == nullptr) {
    return;
  }
  const TriangleBvh bvh(*mesh);
  std::size_t next = 0;
  for (auto _ : state) {
    const Ray& ray = rays[next++ % rays.size()];
    benchmark::DoNotOptimize(bvh.intersect(ray.origin, ray.direction));
  }
  // Outside the timed loop: every ray's answer against the linear scan.
  for (const Ray& ray : rays) {
    const std::optional<RayHit> fast = bvh.intersect(ray.origin, ray.direction);
    const std::optional<RayHit> linear = intersectRay(ray.origin, ray.direction, *mesh);
    if (fast.has_value() != linear.has_value() || (fast && fast->triangle != linear->triangle)) {
      state.SkipWithError("the hierarchy picked another triangle than the linear scan");
      break;
    }
  }
}

void BvhBuild(benchmark::State& state) {
  const HalfEdgeMesh* mesh = bench::petalMesh(static_cast<int>(state.range(0)));
  if (mesh == nullptr) {
    state.SkipWithError("preset not found: set ORVESSA_SOURCE_DIR");
    return;
  }
  state.SetLabel(bench::meshName(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    benchmark::DoNotOptimize(TriangleBvh(*mesh).nodeCount());
  }
}

BENCHMARK(LinearPick)->DenseRange(0, bench::meshCount - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BvhPick)->DenseRange(0, bench::meshCount - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BvhBuild)->DenseRange(0, bench::meshCount - 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
