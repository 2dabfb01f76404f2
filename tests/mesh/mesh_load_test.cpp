// A mesh load on a worker thread, without a GPU: what it hands over once finished, and its phases as
// another thread sees them; parsing and building followed by a progress observer, which may stop them.
// Threaded: these run under ThreadSanitizer too.
#include "mesh/mesh_load.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mesh/ply.h"
#include "support/grid_ply.h"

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

// Counts its reports and asks the work to stop at the stopAt-th (never, when 0).
struct CountingObserver : ProgressObserver {
  int reports = 0;
  int stopAt = 0;
  bool report(float) override { return ++reports != stopAt; }
};

// Every link of a built mesh as element indices, so that two builds can be compared as a whole.
std::vector<std::size_t> buildLinks(const HalfEdgeMesh& mesh) {
  std::vector<std::size_t> links;
  auto halfEdge = [&](const HalfEdge* he) {
    return he == nullptr ? ~std::size_t{0} : static_cast<std::size_t>(he - mesh.halfEdges().data());
  };
  for (const Vertex& vertex : mesh.vertices()) {
    links.push_back(halfEdge(vertex.halfEdge));
    links.insert(links.end(), vertex.indices.begin(), vertex.indices.end());
  }
  for (const HalfEdge& he : mesh.halfEdges()) {
    links.insert(links.end(), {mesh.vertexIndex(*he.vertex), halfEdge(he.opposite), halfEdge(he.next),
                               mesh.triangleIndex(*he.triangle)});
  }
  for (std::size_t v = 0; v < mesh.vertices().size(); ++v) {
    for (const Triangle* triangle : mesh.vertexTriangles(v)) {
      links.push_back(mesh.triangleIndex(*triangle));
    }
  }
  links.insert(links.end(), mesh._lineIndices.begin(), mesh._lineIndices.end());
  return links;
}

std::unique_ptr<HalfEdgeMesh> buildGrid(MeshData data, ProgressObserver* progress) {
  return std::make_unique<HalfEdgeMesh>(std::move(data.positions), std::move(data.normals), std::move(data.uvs),
                                        std::move(data.triangleIndices), progress);
}

TEST(ProgressObserver, ParsingAndBuildingWatchedGiveExactlyWhatTheyGiveUnwatched) {
  const MeshData grid = testsupport::gridData(200);
  for (PlyEncoding encoding : {PlyEncoding::BinaryLittleEndian, PlyEncoding::Ascii}) {
    SCOPED_TRACE(static_cast<int>(encoding));
    std::string bytes;
    ASSERT_EQ(formatPly({grid.positions, grid.normals, grid.uvs, grid.triangleIndices}, {}, encoding, bytes), kPlyOk);
    MeshData plain, watched;
    PlyReadNotes notes;
    CountingObserver parse;
    ASSERT_EQ(parsePly(bytes, plain), kPlyOk);
    ASSERT_EQ(parsePly(bytes, watched, notes, &parse), kPlyOk);
    EXPECT_GT(parse.reports, 10);
    EXPECT_EQ(watched.positions, plain.positions);
    EXPECT_EQ(watched.normals, plain.normals);
    EXPECT_EQ(watched.triangleIndices, plain.triangleIndices);
  }
  CountingObserver build;
  const std::unique_ptr<HalfEdgeMesh> plain = buildGrid(grid, nullptr), watched = buildGrid(grid, &build);
  EXPECT_GT(build.reports, 3);
  EXPECT_EQ(buildLinks(*watched), buildLinks(*plain));
  EXPECT_EQ(watched->averageEdgeLength(), plain->averageEdgeLength());
}

TEST(ProgressObserver, AStoppedParseOrBuildLeavesNothingHalfDone) {
  const MeshData grid = testsupport::gridData(200);
  std::string bytes;
  ASSERT_EQ(formatPly({grid.positions, grid.normals, grid.uvs, grid.triangleIndices}, {},
                      PlyEncoding::BinaryLittleEndian, bytes),
            kPlyOk);
  CountingObserver all;
  MeshData data;
  PlyReadNotes notes;
  ASSERT_EQ(parsePly(bytes, data, notes, &all), kPlyOk);
  // Stopped among the vertices, and among the faces after every vertex was read.
  for (int stopAt : {1, all.reports}) {
    SCOPED_TRACE(stopAt);
    CountingObserver stopping;
    stopping.stopAt = stopAt;
    EXPECT_EQ(parsePly(bytes, data, notes, &stopping), kPlyCancelled);
    EXPECT_EQ(stopping.reports, stopAt);
    EXPECT_TRUE(data.positions.empty() && data.normals.empty() && data.triangleIndices.empty());
    EXPECT_EQ(notes.failure, "");
  }
  CountingObserver stopping;
  stopping.stopAt = 3;
  EXPECT_THROW(buildGrid(grid, &stopping), MeshBuildCancelled);
  EXPECT_EQ(stopping.reports, 3);
}

}  // namespace
