// A mesh load on a worker thread, without a GPU: what it hands over once finished, and its phases as
// another thread sees them; the progress within each phase and a cancel heard within it, followed
// through the control's reports on the loading thread. Threaded: these run under ThreadSanitizer too.
#include "mesh/mesh_load.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mesh/ply.h"
#include "support/grid_ply.h"

namespace {

// Joins a name onto the source tree's data folder without checking that the file exists; the
// failure test relies on that by asking for a petal that is not there.
std::string preset(const char* file) {
  return (std::filesystem::path(ORVESSA_SOURCE_DIR) / "data" / file).string();
}

// The phases are compared as ints, so this relies on Reading, Parsing and Building being declared
// in that order, and it polls progress() from this thread while the worker writes it.
TEST(MeshLoadJob, HandsOverABuiltMeshNotYetUploadedWithPhasesOnlyMovingForward) {
  MeshLoadJob job(preset("platycodon_dense.ply"));
  int phase = static_cast<int>(MeshLoadPhase::Reading);
  // Busy-waits on purpose: each phase seen must be at or past the one seen before, so a phase
  // going back fails here.
  while (!job.finished()) {
    const int now = static_cast<int>(job.progress().phase);
    EXPECT_GE(now, phase);
    phase = now;
  }
  // finished() only ends the polling; wait() is still called before take() so the worker has
  // handed over its outcome.
  job.wait();
  MeshLoadOutcome outcome = job.take();
  ASSERT_NE(outcome.mesh, nullptr) << outcome.failure;
  EXPECT_EQ(job.progress().phase, MeshLoadPhase::Building);
  EXPECT_FALSE(outcome.cancelled);
  EXPECT_EQ(outcome.plyStatus, kPlyOk);
  MeshData data;
  // The same file read straight through loadPly must give exactly the positions the job's mesh
  // holds, so building leaves the positions as read.
  ASSERT_EQ(loadPly(preset("platycodon_dense.ply"), data), kPlyOk);
  EXPECT_EQ(outcome.mesh->elements._positions, data.positions);
  // A second take() gets an empty outcome, so a caller that takes twice cannot get the mesh again.
  EXPECT_EQ(job.take().mesh, nullptr) << "the outcome is handed over once";
}

// The failure joins the PLY status message and a line naming the file with the system's reason,
// separated by a newline.
TEST(MeshLoadJob, FailureCarriesTheStatusTextAndTheReason) {
  MeshLoadJob job(preset("no_such_petal.ply"));
  job.wait();
  const MeshLoadOutcome outcome = job.take();
  EXPECT_EQ(outcome.mesh, nullptr);
  EXPECT_EQ(outcome.plyStatus, kPlyFileNotOpen);
  EXPECT_EQ(outcome.failure,
            "MSH_PLY: File was not open. Please open file first.\nno_such_petal.ply: No such file or directory");
}

// cancel() right after the constructor races the worker, which may already be done; twenty rounds
// check that either way there is never a partial mesh: cancelled means no mesh, otherwise all 3955
// vertices.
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

// In load order; the fraction and progress tests below walk adjacent pairs of this array.
constexpr MeshLoadPhase kPhases[] = {MeshLoadPhase::Reading, MeshLoadPhase::Parsing, MeshLoadPhase::Building};

// meshLoadFraction maps a phase and a fraction within it onto one bar: the end of one phase equals
// the start of the next, and within a phase a later fraction is further along.
TEST(MeshLoadFraction, TheBarRunsFromZeroToOneWithoutAJumpBetweenPhases) {
  EXPECT_EQ(meshLoadFraction({MeshLoadPhase::Reading, 0.0f}), 0.0f);
  EXPECT_EQ(meshLoadFraction({MeshLoadPhase::Building, 1.0f}), 1.0f);
  for (std::size_t p = 0; p + 1 < std::size(kPhases); ++p) {
    SCOPED_TRACE(meshLoadPhaseLabel(kPhases[p]));
    EXPECT_FLOAT_EQ(meshLoadFraction({kPhases[p], 1.0f}), meshLoadFraction({kPhases[p + 1], 0.0f}));
    EXPECT_LT(meshLoadFraction({kPhases[p], 0.5f}), meshLoadFraction({kPhases[p], 1.0f}));
  }
}

// Watches a load through the control's own reports, keeping each, and asks for a cancel at the
// stopAt-th report of the phase stopIn when told to.
class RecordingControl : public MeshLoadControl {
 public:
  std::vector<MeshLoadProgress> reports;
  std::optional<MeshLoadPhase> stopIn;
  std::size_t stopAt = 0;

  // The base report runs first so that progress() already holds this report before it is recorded.
  // stopIn is empty by default and then never equals a phase, so no cancel is asked. reportsIn
  // counts the report just pushed, so stopAt 2 cancels on the second report of that phase, with
  // returning false and the cancel flag together.
  bool report(float fraction) override {
    const bool goOn = MeshLoadControl::report(fraction);
    reports.push_back(progress());
    if (stopIn == reports.back().phase && reportsIn(*stopIn).size() == stopAt) {
      cancelRequested.store(true);
      return false;
    }
    return goOn;
  }

  // Fractions of one phase in the order they arrived; the tests check their count, bounds and
  // rise.
  std::vector<float> reportsIn(MeshLoadPhase phase) const {
    std::vector<float> fractions;
    for (const MeshLoadProgress& report : reports) {
      if (report.phase == phase) {
        fractions.push_back(report.fraction);
      }
    }
    return fractions;
  }
};

// A grid large enough for several read pieces and thousands of parse reports, in both kinds of encoding.
class MeshLoadProgressTest : public ::testing::Test {
 protected:
  struct GridFile {
    const char* name;
    std::string path;
  };
  // Both 600 by 600 grids are written once for the whole suite; files[0], labelled binary, is the
  // one the cancel test loads.
  static void SetUpTestSuite() {
    files = {{"binary", testsupport::writeGridPly(600, "orvessa_progress_grid_binary.ply")},
             {"ascii", testsupport::writeGridPly(600, "orvessa_progress_grid_ascii.ply", PlyEncoding::Ascii)}};
  }
  static void TearDownTestSuite() {
    for (const GridFile& file : files) {
      std::filesystem::remove(file.path);
    }
  }
  // Static so SetUpTestSuite, TearDownTestSuite and every test share one list.
  static inline std::vector<GridFile> files;
};

// For each encoding, every phase must report at least three times, stay within 0 to 1 and rise
// strictly. adjacent_find with greater_equal finds the first pair where a report is not above the
// one before, so end() means none. The last loop checks the overall bar never drops across phase
// changes.
TEST_F(MeshLoadProgressTest, TheFractionRisesWithinEveryPhaseAndTheBarNeverRunsBack) {
  for (const GridFile& file : files) {
    SCOPED_TRACE(file.name);
    RecordingControl control;
    const MeshLoadOutcome outcome = loadMeshFile(file.path, &control);
    ASSERT_NE(outcome.mesh, nullptr) << outcome.failure;
    EXPECT_EQ(outcome.mesh->elements.vertices().size(), 600u * 600u);
    for (MeshLoadPhase phase : kPhases) {
      SCOPED_TRACE(meshLoadPhaseLabel(phase));
      const std::vector<float> fractions = control.reportsIn(phase);
      ASSERT_GE(fractions.size(), 3u) << "the phase reports from within itself";
      EXPECT_GE(fractions.front(), 0.0f);
      EXPECT_LE(fractions.back(), 1.0f);
      EXPECT_EQ(std::adjacent_find(fractions.begin(), fractions.end(), std::greater_equal<>()), fractions.end())
          << "every report is further on than the one before";
    }
    EXPECT_EQ(control.reportsIn(MeshLoadPhase::Reading).back(), 1.0f) << "the whole file was read";
    float bar = 0.0f;
    for (const MeshLoadProgress& report : control.reports) {
      EXPECT_GE(meshLoadFraction(report), bar);
      bar = meshLoadFraction(report);
    }
  }
}

// A cancel during Reading or Parsing leaves the PLY status at kPlyCancelled, while one during
// Building comes after a whole parse, so the status stays kPlyOk. In every case failure stays
// empty, because a cancel is not a failure.
TEST_F(MeshLoadProgressTest, ACancelWithinAPhaseEndsTheLoadAtOnceWithNoMesh) {
  struct Case {
    MeshLoadPhase phase;
    std::size_t atReport;
    int plyStatus;
  };
  const Case cases[] = {{MeshLoadPhase::Reading, 2, kPlyCancelled},
                        {MeshLoadPhase::Parsing, 3, kPlyCancelled},
                        {MeshLoadPhase::Building, 2, kPlyOk}};
  for (const Case& row : cases) {
    SCOPED_TRACE(meshLoadPhaseLabel(row.phase));
    RecordingControl control;
    control.stopIn = row.phase;
    control.stopAt = row.atReport;
    const MeshLoadOutcome outcome = loadMeshFile(files[0].path, &control);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.mesh, nullptr);
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.plyStatus, row.plyStatus);
    // No report after the one that asked for the cancel: the load stopped where it heard it.
    ASSERT_FALSE(control.reports.empty());
    EXPECT_EQ(control.reports.back().phase, row.phase);
    // Exactly atReport reports in that phase: returning false at that report stopped the load
    // before any other report.
    EXPECT_EQ(control.reportsIn(row.phase).size(), row.atReport);
    EXPECT_EQ(control.progress().phase, row.phase);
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
  // The pointer difference gives an index into this mesh's half-edge array; a null link becomes
  // the largest size_t so it cannot match a real index.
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

// Taking MeshData by value copies the caller's const grid, so the same grid can be built twice,
// watched and unwatched, with the arrays moved into the mesh.
std::unique_ptr<HalfEdgeMesh> buildGrid(MeshData data, ProgressObserver* progress) {
  return std::make_unique<HalfEdgeMesh>(std::move(data.positions), std::move(data.normals), std::move(data.uvs),
                                        std::move(data.triangleIndices), progress);
}

// A watched parse (both encodings) and a watched build must give exactly the results of unwatched
// ones, including the exact average edge length, while still reporting more than 10 and more than
// 3 times.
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

// The full watched parse gives the total report count; stopping at the first report and at the
// last one must both end with kPlyCancelled after exactly stopAt reports. data still holds the
// full parse from before, so the empty arrays show that a cancelled parse clears what was there.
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
  // The build has no status to return, so its cancel comes out as a MeshBuildCancelled exception
  // thrown on the third report.
  EXPECT_THROW(buildGrid(grid, &stopping), MeshBuildCancelled);
  EXPECT_EQ(stopping.reports, 3);
}

}  // namespace

// An OBJ petal goes to Assimp in a process of its own: its reports still reach the control, and a cancel
// while it reads ends that process and the load.
TEST(MeshLoadImport, ReportsComeFromTheReaderAndACancelStopsIt) {
  // A 300 by 300 grid of quads; OBJ indices start at 1, hence the +1: at x 0, y 0 the face is 1 2
  // 302 301. That makes 299 times 299 quads over 90000 vertices.
  const std::filesystem::path path = testsupport::processTempPath("orvessa_import_progress.obj");
  {
    std::ofstream obj(path);
    constexpr int kSide = 300;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        obj << "v " << x << ' ' << y << " 0\n";
      }
    }
    for (int y = 0; y + 1 < kSide; ++y) {
      for (int x = 0; x + 1 < kSide; ++x) {
        const int corner = y * kSide + x + 1;
        obj << "f " << corner << ' ' << corner + 1 << ' ' << corner + kSide + 1 << ' ' << corner + kSide << '\n';
      }
    }
  }
  RecordingControl watched;
  const MeshLoadOutcome loaded = loadMeshFile(path.string(), &watched);
  ASSERT_NE(loaded.mesh, nullptr) << loaded.failure;
  EXPECT_EQ(loaded.mesh->elements.vertices().size(), 300u * 300u);
  ASSERT_FALSE(watched.reportsIn(MeshLoadPhase::Parsing).empty()) << "the reader reports";

  // Cancelling at the very first Parsing report, which comes from the reader's process, must end
  // with no mesh and no failure text.
  RecordingControl cancelling;
  cancelling.stopIn = MeshLoadPhase::Parsing;
  cancelling.stopAt = 1;
  const MeshLoadOutcome cancelled = loadMeshFile(path.string(), &cancelling);
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_EQ(cancelled.mesh, nullptr);
  EXPECT_EQ(cancelled.failure, "");
  std::filesystem::remove(path);
}
