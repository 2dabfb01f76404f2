// Gray-Scott iterations on the preset petals and a generated 500k-vertex petal: the model's fused
// iteration against the midpoint method written out (two per-triangle diffusion models and whole-array
// reactions), and one Eigen sparse product of the same diffusion operator as the unit of cost: the
// midpoint scheme needs four such products plus the reactions.
//   ORVESSA_SOURCE_DIR=<checkout> bench_reaction_diffusion
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "eigen_operator.h"
#include "petal_meshes.h"
#include "reaction_diffusion/initial_arrays.h"
#include "reaction_diffusion/midpoint_reference.h"
#include "reaction_diffusion/reaction_diffusion.h"
#include "reaction_diffusion/reactions/gray_scott.h"

namespace {

bool allFinite(const std::vector<float>& values) {
  for (float value : values) {
    if (!std::isfinite(value)) {
      return false;
    }
  }
  return true;
}

void report(benchmark::State& state, const std::vector<float>& u, const std::vector<float>& v) {
  if (!allFinite(u) || !allFinite(v)) {
    state.SkipWithError("the state is no longer finite");
  }
  state.counters["iterations_per_second"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(bench::meshName(static_cast<int>(state.range(0))));
}

template <class Model>
void runGrayScott(benchmark::State& state) {
  const HalfEdgeMesh* mesh = bench::petalMesh(static_cast<int>(state.range(0)));
  if (!mesh) {
    return state.SkipWithError("preset not found; set ORVESSA_SOURCE_DIR");
  }
  const GrayScott::Params params;
  auto [u0, v0] = initialArrays<GrayScott>(params, mesh->vertices().size(), nullptr, nullptr);
  Model model(*mesh, params, u0, v0);
  for (auto _ : state) {
    model.iterate();
    benchmark::ClobberMemory();
  }
  if constexpr (requires { model.u(); }) {
    report(state, model.u(), model.v());
  } else {
    report(state, model.u, model.v);
  }
}

void BM_GrayScottFast(benchmark::State& state) {
  runGrayScott<ReactionDiffusion<GrayScott>>(state);
}
void BM_GrayScottMidpointWrittenOut(benchmark::State& state) {
  runGrayScott<MidpointReference<GrayScott>>(state);
}

void BM_EigenProduct(benchmark::State& state) {
  const HalfEdgeMesh* mesh = bench::petalMesh(static_cast<int>(state.range(0)));
  if (!mesh) {
    return state.SkipWithError("preset not found; set ORVESSA_SOURCE_DIR");
  }
  // A small D keeps repeated products bounded; the cost does not depend on it.
  const auto step = bench::eigenDiffusionStep(CotanLaplacian(*mesh), 0.001f);
  Eigen::VectorXf u = Eigen::VectorXf::Constant(step.rows(), 1.0f);
  Eigen::VectorXf next(step.rows());
  for (auto _ : state) {
    next.noalias() = step * u;
    u.swap(next);
    benchmark::ClobberMemory();
  }
  report(state, std::vector<float>(u.data(), u.data() + u.size()), {});
}

BENCHMARK(BM_GrayScottFast)->Apply(bench::meshArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GrayScottMidpointWrittenOut)->Apply(bench::meshArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EigenProduct)->Apply(bench::meshArguments)->Unit(benchmark::kMicrosecond);

}  // namespace
