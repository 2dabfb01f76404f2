// What the UI thread's snapshots cost the worker: Gray-Scott iterations per second on the worker while
// a UI thread asks for and takes a snapshot every 16 ms, against the same without a UI thread.
//   ORVESSA_SOURCE_DIR=<checkout> bench_simulation_snapshots
#include <atomic>
#include <chrono>
#include <thread>

#include <benchmark/benchmark.h>

#include "node/snapshot_pool.h"
#include "petal_meshes.h"
#include "reaction_diffusion/initial_arrays.h"
#include "reaction_diffusion/reaction_diffusion.h"
#include "reaction_diffusion/reaction_diffusion_state.h"
#include "reaction_diffusion/reactions/gray_scott.h"

namespace {

// Argument 0: mesh; argument 1: 1 with a UI thread taking snapshots, 0 without.
void BM_WorkerIterations(benchmark::State& state) {
  const HalfEdgeMesh* mesh = bench::petalMesh(static_cast<int>(state.range(0)));
  if (!mesh) {
    return state.SkipWithError("preset not found; set ORVESSA_SOURCE_DIR");
  }
  const GrayScott::Params params;
  auto [u0, v0] = initialArrays<GrayScott>(params, mesh->vertices().size(), nullptr, nullptr);
  ReactionDiffusion<GrayScott> model(*mesh, params, u0, v0);
  auto capture = [&](ReactionDiffusionState& slot) {
    model.copyState(slot.u, slot.v);
    slot.uRange = model.uRange();
    slot.vRange = model.vRange();
  };
  ReactionDiffusionState prototype;
  capture(prototype);
  auto pool = SnapshotPool<ReactionDiffusionState>::create(prototype);

  std::atomic<bool> done{false};
  std::atomic<long> taken{0};
  std::thread ui;
  if (state.range(1) != 0) {
    ui = std::thread([&] {
      std::shared_ptr<const ReactionDiffusionState> shown;
      while (!done.load()) {
        if (auto newest = pool->take()) {
          shown = std::move(newest);
          taken.fetch_add(1);
        }
        pool->request();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
      }
    });
  }
  // As the node's worker does: a requested snapshot is written by the step itself.
  for (auto _ : state) {
    pool->stepAndPublishIfRequested([&](ReactionDiffusionState* slot) {
      if (slot == nullptr) {
        model.iterate();
        return;
      }
      model.iterate(slot->u, slot->v);
      slot->uRange = model.uRange();
      slot->vRange = model.vRange();
    });
  }
  done.store(true);
  if (ui.joinable()) {
    ui.join();
    if (taken.load() == 0 && state.iterations() > 1000) {
      state.SkipWithError("the UI thread never received a snapshot");
    }
  }
  state.counters["iterations_per_second"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["snapshots"] = static_cast<double>(taken.load());
  state.SetLabel(std::string(bench::meshName(static_cast<int>(state.range(0)))) +
                 (state.range(1) ? ", UI snapshots every 16 ms" : ", no UI"));
}

// Timed by the worker's own CPU time: what a snapshot costs the worker, whatever else the machine
// runs.
BENCHMARK(BM_WorkerIterations)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->MinTime(2.0)
    ->Apply(bench::fastestRepetition)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
