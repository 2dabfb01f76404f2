// One diffusion step three ways on the preset petals and a generated 500k-vertex petal:
//   per_triangle  the gradient/flux/divergence form, geometry recomputed every step
//   fast          the model's precomputed cotangent rows (Diffusion::step)
//   eigen         Eigen's SparseMatrix<float, RowMajor> times a vector, with the same operator I + D L
// Reported as rows (vertices) per second; compare fast against eigen in the same run.
//   ORVESSA_SOURCE_DIR=<checkout> bench_diffusion
#include <cmath>
#include <numeric>
#include <vector>

#include <benchmark/benchmark.h>
#include <Eigen/SparseCore>

#include "diffusion/diffusion.h"
#include "diffusion/per_triangle_diffusion.h"
#include "eigen_operator.h"
#include "petal_meshes.h"

namespace {

constexpr float kD = 0.001f;

std::vector<float> startValues(std::size_t n) {
  std::vector<float> values(n);
  for (std::size_t i = 0; i < n; ++i) {
    values[i] = static_cast<float>((i * 2654435761u) % 1000) / 1000.0f;
  }
  return values;
}

// Diffusion keeps the sum: the check every benchmark makes of its result after timing.
void checkSum(benchmark::State& state, const std::vector<float>& before, const std::vector<float>& after) {
  const double a = std::accumulate(before.begin(), before.end(), 0.0);
  const double b = std::accumulate(after.begin(), after.end(), 0.0);
  if (!(std::abs(a - b) <= 1e-3 * std::abs(a))) {
    state.SkipWithError("the sum of the values changed");
  }
}

void reportRows(benchmark::State& state, std::size_t rows) {
  state.counters["rows_per_second"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(bench::meshName(static_cast<int>(state.range(0))));
}

void BM_DiffusionStepPerTriangle(benchmark::State& state) {
  const HalfEdgeMesh* mesh = bench::petalMesh(static_cast<int>(state.range(0)));
  if (!mesh) {
    return state.SkipWithError("preset not found; set ORVESSA_SOURCE_DIR");
  }
  const std::vector<float> start = startValues(mesh->vertices().size());
  PerTriangleDiffusion diffusion(*mesh, start);
  for (auto _ : state) {
    diffusion.step(kD);
    benchmark::ClobberMemory();
  }
  checkSum(state, start, diffusion.concentrations);
  reportRows(state, start.size());
}

void BM_DiffusionStepFast(benchmark::State& state) {
  const HalfEdgeMesh* mesh = bench::petalMesh(static_cast<int>(state.range(0)));
  if (!mesh) {
    return state.SkipWithError("preset not found; set ORVESSA_SOURCE_DIR");
  }
  const std::vector<float> start = startValues(mesh->vertices().size());
  DiffusionParams params(kD);
  Diffusion diffusion(*mesh, start, &params);
  for (auto _ : state) {
    diffusion.step();
    benchmark::ClobberMemory();
  }
  checkSum(state, start, diffusion.concentrations());
  reportRows(state, start.size());
}

void BM_DiffusionStepEigen(benchmark::State& state) {
  const HalfEdgeMesh* mesh = bench::petalMesh(static_cast<int>(state.range(0)));
  if (!mesh) {
    return state.SkipWithError("preset not found; set ORVESSA_SOURCE_DIR");
  }
  const Eigen::SparseMatrix<float, Eigen::RowMajor> step = bench::eigenDiffusionStep(CotanLaplacian(*mesh), kD);
  const Eigen::Index n = step.rows();
  const std::vector<float> start = startValues(static_cast<std::size_t>(n));
  Eigen::VectorXf u = Eigen::Map<const Eigen::VectorXf>(start.data(), n);
  Eigen::VectorXf next(n);
  for (auto _ : state) {
    next.noalias() = step * u;
    u.swap(next);
    benchmark::ClobberMemory();
  }
  checkSum(state, start, std::vector<float>(u.data(), u.data() + n));
  reportRows(state, start.size());
}

BENCHMARK(BM_DiffusionStepPerTriangle)->Apply(bench::meshArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiffusionStepFast)->Apply(bench::meshArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiffusionStepEigen)->Apply(bench::meshArguments)->Unit(benchmark::kMicrosecond);

}  // namespace
