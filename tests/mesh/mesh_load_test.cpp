// A mesh load on a worker thread, without a GPU: what it hands over once finished, and its phases as
// another thread sees them. Threaded: these run under ThreadSanitizer too.
#include "mesh/mesh_load.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "mesh/ply.h"

namespace {

std::string preset(const char* file) {
  return (std::filesystem::path(ORVESSA_SOURCE_DIR) / "data" / file).string();
}

TEST(MeshLoadJob, HandsOverABuiltMeshNotYetUploadedWithPhasesOnlyMovingForward) {
  MeshLoadJob job(preset("platycodon_dense.ply"));
  int phase = static_cast<int>(MeshLoadPhase::Reading);
  while (!job.finished()) {
    const int now = static_cast<int>(job.phase());
    EXPECT_GE(now, phase);
    phase = now;
  }
  job.wait();
  MeshLoadOutcome outcome = job.take();
  ASSERT_NE(outcome.mesh, nullptr) << outcome.failure;
  EXPECT_EQ(job.phase(), MeshLoadPhase::Building);
  EXPECT_FALSE(outcome.mesh->uploaded());
  EXPECT_FALSE(outcome.cancelled);
  EXPECT_EQ(outcome.plyStatus, kPlyOk);
  MeshData data;
  ASSERT_EQ(loadPly(preset("platycodon_dense.ply"), data), kPlyOk);
  EXPECT_EQ(outcome.mesh->elements._positions, data.positions);
  EXPECT_EQ(job.take().mesh, nullptr) << "the outcome is handed over once";
}

TEST(MeshLoadJob, FailureCarriesTheStatusTextAndTheReason) {
  MeshLoadJob job(preset("no_such_petal.ply"));
  job.wait();
  const MeshLoadOutcome outcome = job.take();
  EXPECT_EQ(outcome.mesh, nullptr);
  EXPECT_EQ(outcome.plyStatus, kPlyFileNotOpen);
  EXPECT_EQ(outcome.failure,
            "MSH_PLY: File was not open. Please open file first.\nno_such_petal.ply: No such file or directory");
}

TEST(MeshLoadJob, ACancelledJobEndsWithNothingOrTheWholeMesh) {
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    MeshLoadJob job(preset("mimulus.ply"));
    job.cancel();
    job.wait();
    const MeshLoadOutcome outcome = job.take();
    if (outcome.cancelled) {
      EXPECT_EQ(outcome.mesh, nullptr);
    } else {
      ASSERT_NE(outcome.mesh, nullptr);
      EXPECT_EQ(outcome.mesh->elements.vertices().size(), 3955u);
    }
  }
}

}  // namespace
