// A simulation step in steady play allocates nothing: the model's step, and the snapshot published
// for the UI thread once one has been taken and released.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "diffusion/diffusion.h"
#include "node/snapshot_pool.h"
#include "reaction_diffusion/initial_arrays.h"
#include "reaction_diffusion/reaction_diffusion.h"
#include "reaction_diffusion/reaction_diffusion_state.h"
#include "reaction_diffusion/reactions/gray_scott.h"
#include "support/preset_meshes.h"

namespace {
thread_local long allocations = 0;
}

// Counts every allocation of the thread that makes it. The replacements pair malloc with free on purpose;
// the optimiser of the sanitizer builds sees through them and would call that a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    return p;
  }
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace {

TEST(SteadyPlay, AStepAndItsPublicationAllocateNothing) {
  auto mesh = testsupport::loadPresetMesh("platycodon.ply");
  ASSERT_NE(mesh, nullptr);
  const GrayScott::Params params;
  auto [u0, v0] = initialArrays<GrayScott>(params, mesh->vertices().size(), nullptr, nullptr);
  ReactionDiffusion<GrayScott> model(*mesh, params, u0, v0);
  auto capture = [&](ReactionDiffusionState& slot) { model.copyState(slot.u, slot.v); };
  ReactionDiffusionState prototype;
  capture(prototype);
  auto pool = SnapshotPool<ReactionDiffusionState>::create(prototype);
  DiffusionParams diffusionParams(0.001f);
  Diffusion diffusion(*mesh, u0, &diffusionParams);

  const long before = allocations;
  for (int step = 0; step < 50; ++step) {
    pool->stepAndPublishIfRequested([&](ReactionDiffusionState* slot) {
      if (slot != nullptr) {
        model.iterate(slot->u, slot->v);
      } else {
        model.iterate();
      }
    });
    diffusion.step();
    if (step % 5 == 0) {
      pool->request();
    }
  }
  EXPECT_EQ(allocations, before);
}

}  // namespace
