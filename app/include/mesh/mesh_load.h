// Loading a petal file into a built Mesh: on the calling thread (loadMeshFile) or on
// a worker of its own (MeshLoadJob), with the phase it is in and a way to stop it early.
//
//   MeshLoadJob job(path);                 // the worker starts at once
//   every frame: job.progress() for the panel; once job.finished(): MeshLoadOutcome o = job.take();
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "mesh/mesh.h"
#include "mesh/progress_observer.h"

enum class MeshLoadPhase : int { Reading, Parsing, Building };

// Where a load is: its phase, and how much of that phase is done (0 to 1).
struct MeshLoadProgress {
  MeshLoadPhase phase = MeshLoadPhase::Reading;
  float fraction = 0.0f;
};

// The panel's words for a phase, and how far along the load is when it starts (0 to 1), from the
// shares of a large binary file's load time.
const char* meshLoadPhaseLabel(MeshLoadPhase phase);
float meshLoadPhaseStart(MeshLoadPhase phase);
// How far along the whole load is: the phase's start plus the fraction of the phase's share.
float meshLoadFraction(MeshLoadProgress progress);

struct MeshLoadOutcome {
  int plyStatus = 0;           // the PLY status code of reading and parsing (kPlyInvalidFile for a file of
                               // another format that could not be read)
  std::string failure;         // why the load failed, for the status detail; empty on success
  std::unique_ptr<Mesh> mesh;  // built; null when the load failed or was cancelled
  std::string note;            // what was completed to make a mesh of the file (computed normals, ...)
  bool cancelled = false;
};

// What a load in progress shares with whoever watches it: the worker writes the progress, anyone may
// ask for a cancel. The phase and its fraction are one atomic value, so that a reader never pairs one
// phase with another's fraction and the bar never runs backwards.
class MeshLoadControl : public ProgressObserver {
 public:
  std::atomic<bool> cancelRequested{false};

  // Any thread.
  MeshLoadProgress progress() const;
  // The worker's side: moves to the start of a phase, or records how much of the current one is done.
  // Both return false once a cancel was asked for.
  bool enter(MeshLoadPhase phase);
  bool report(float fraction) override;

 private:
  void store(MeshLoadProgress progress);

  // The phase in the high half, the fraction's bits in the low half: lock-free with every compiler,
  // where an atomic struct needs libatomic with clang. Zero is the start of reading.
  std::atomic<std::uint64_t> packed{0};
};

// Reads, parses, completes and builds, printing the PLY console lines as loadPly does; a file of another
// tool's format (mesh/mesh_import.h) is read by the importer in the parsing phase. With a control,
// records the phase and how far within it the load is, and stops soon after a cancel, within any phase
// (the outcome then says so and holds no mesh). Touches no GPU object.
MeshLoadOutcome loadMeshFile(const std::string& path, MeshLoadControl* control = nullptr);

// One load on a worker thread of its own. The worker shares with other threads only the control's
// atomics and the outcome under a mutex; it never waits for anyone and wakes the UI (wakeUi) when done.
// Whatever the load throws (out of memory on a huge file, say) ends the load with a failure that
// names it; nothing escapes the worker.
class MeshLoadJob {
 public:
  using Loader = std::function<MeshLoadOutcome(const std::string& path, MeshLoadControl* control)>;

  // The loader is loadMeshFile except in tests.
  explicit MeshLoadJob(std::string path, Loader loader = loadMeshFile);
  // Cancels and joins: a job never outlives its owner's thread.
  ~MeshLoadJob();
  MeshLoadJob(const MeshLoadJob&) = delete;
  MeshLoadJob& operator=(const MeshLoadJob&) = delete;

  const std::string& path() const { return filePath; }
  MeshLoadProgress progress() const { return control.progress(); }
  // The worker stops within one read piece, a few thousand records or one build step; its outcome is
  // cancelled.
  void cancel() { control.cancelRequested.store(true); }
  bool finished() const { return done.load(); }
  // Blocks until finished.
  void wait();
  // The outcome, once finished (empty before, and after the first take).
  MeshLoadOutcome take();

 private:
  void run();

  const std::string filePath;
  const Loader loader;
  MeshLoadControl control;
  std::atomic<bool> done{false};
  std::mutex mutex;
  std::condition_variable finishedSignal;
  MeshLoadOutcome outcome;  // guarded by mutex
  std::thread worker;       // last: starts once everything it uses exists
};
