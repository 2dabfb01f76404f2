/*
 * Loads a mesh file in three phases (reading, parsing, building) and can run that load on a worker
 * thread. Progress and cancellation pass through MeshLoadControl, which packs the phase and the
 * fraction into one 64-bit atomic so the UI thread reads a matching pair. loadMeshFile reads the
 * bytes, then chooses the PLY parser or the importer from the detected content and the extension.
 * Its outcome carries one of three results: a mesh with a completion note, a failure text, or the
 * cancelled flag. MeshLoadJob starts its worker in the constructor, hands the outcome over under a
 * mutex, and cancels and joins in its destructor.
 */
#include "mesh/mesh_load.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <utility>

#include "mesh/complete_mesh_data.h"
#include "mesh/mesh_import.h"
#include "mesh/ply.h"
#include "node/ui_wake.h"
#include "ply/ply_console.h"

// A phase value outside the enum gets an empty label.
const char* meshLoadPhaseLabel(MeshLoadPhase phase) {
  switch (phase) {
    case MeshLoadPhase::Reading:
      return "Reading the file";
    case MeshLoadPhase::Parsing:
      return "Parsing";
    case MeshLoadPhase::Building:
      return "Building the mesh";
  }
  return "";
}

// Where each phase begins on the overall bar from 0 to 1: reading takes the first 5%, parsing runs
// to 50% and building takes the rest.
float meshLoadPhaseStart(MeshLoadPhase phase) {
  switch (phase) {
    case MeshLoadPhase::Reading:
      return 0.0f;
    case MeshLoadPhase::Parsing:
      return 0.05f;
    case MeshLoadPhase::Building:
      return 0.5f;
  }
  return 0.0f;
}

// Maps a phase's own fraction onto its slice of the overall bar, after clamping it to 0..1.
// Example: Parsing at 0.5 gives 0.05 + 0.5 * (0.5 - 0.05) = 0.275, and Building at 0.5 gives 0.75.
float meshLoadFraction(MeshLoadProgress progress) {
  const float start = meshLoadPhaseStart(progress.phase);
  // The next phase is found by adding one to the enum value, so the phases must stay declared in
  // this order; Building, the last, ends at 1.
  const float end = progress.phase == MeshLoadPhase::Building
                        ? 1.0f
                        : meshLoadPhaseStart(static_cast<MeshLoadPhase>(static_cast<int>(progress.phase) + 1));
  return start + std::clamp(progress.fraction, 0.0f, 1.0f) * (end - start);
}

// The phase comes from the high 32 bits and the fraction's float bits from the low 32; a single
// atomic load keeps them from two different stores.
MeshLoadProgress MeshLoadControl::progress() const {
  const std::uint64_t bits = packed.load();
  return {static_cast<MeshLoadPhase>(bits >> 32), std::bit_cast<float>(static_cast<std::uint32_t>(bits))};
}

// Both parts go into one word so that a reader never pairs one phase with another phase's
// fraction.
void MeshLoadControl::store(MeshLoadProgress progress) {
  packed.store(std::uint64_t{static_cast<std::uint32_t>(progress.phase)} << 32 |
               std::bit_cast<std::uint32_t>(progress.fraction));
}

// Starts the phase at fraction 0 and answers whether the load may go on.
bool MeshLoadControl::enter(MeshLoadPhase phase) {
  store({phase, 0.0f});
  return !cancelRequested.load();
}

bool MeshLoadControl::report(float fraction) {
  // Only the worker writes the progress, so reading it back to keep the phase is no race.
  store({progress().phase, fraction});
  return !cancelRequested.load();
}

namespace {

// A file of another tool's format, read through the importer; the outcome's failure names the file.
void importOtherFormat(const std::string& path, MeshFormat format, MeshData& data, MeshLoadOutcome& outcome,
                       MeshLoadControl* control) {
  // importMeshFile returns an empty string on success and "cancelled" when stopped; any other text
  // is a failure, marked as an invalid file and prefixed with the file's name.
  const std::string failure = importMeshFile(path, format, data, control);
  if (failure == "cancelled") {
    outcome.cancelled = true;
  } else if (!failure.empty()) {
    outcome.plyStatus = kPlyInvalidFile;
    outcome.failure = std::filesystem::path(path).filename().string() + ": " + failure;
  }
}

}  // namespace

// control may be null for a load on the calling thread; then every phase is entered and nothing
// can cancel.
MeshLoadOutcome loadMeshFile(const std::string& path, MeshLoadControl* control) {
  MeshLoadOutcome outcome;
  // Moves to the next phase unless cancelled.
  auto enter = [&](MeshLoadPhase phase) {
    outcome.cancelled = control != nullptr && !control->enter(phase);
    return !outcome.cancelled;
  };
  std::string bytes;
  PlyReadNotes notes;
  if (!enter(MeshLoadPhase::Reading)) {
    return outcome;
  }
  // The file is read whole through the PLY reader whatever its format, which also resets notes;
  // this status covers open and read failures for every format.
  outcome.plyStatus = readPlyFile(path, bytes, notes, control);
  MeshData data;
  // Files whose content and name say nothing of their format go to the PLY reader, which says what it
  // misses in them; a name of another kind is refused by name.
  const std::optional<MeshFormat> format =
      detectMeshFormat(std::string_view(bytes).substr(0, 4096), bytes.size(), path);
  // Example: a readable "scan.xyz" with no detected format is refused below, while "scan" or
  // "scan.ply" goes on to the PLY parser. The test is case-sensitive apart from ".ply" and ".PLY",
  // so ".Ply" is refused.
  const std::string extension = std::filesystem::path(path).extension().string();
  if (outcome.plyStatus == kPlyOk && !format && !extension.empty() && extension != ".ply" && extension != ".PLY") {
    outcome.plyStatus = kPlyInvalidFile;
    outcome.failure = std::filesystem::path(path).filename().string() +
                      ": not a file of a format this program reads (PLY, OBJ, glTF, STL, OFF)";
    return outcome;
  }
  if (outcome.plyStatus == kPlyOk && format && *format != MeshFormat::Ply) {
    // The importer reads from the path, so the buffer is released first; swapping with an empty
    // string frees its memory, which clear() need not do.
    std::string().swap(bytes);
    if (enter(MeshLoadPhase::Parsing)) {
      importOtherFormat(path, *format, data, outcome, control);
    }
    // A cancel or an importer failure ends the load here; only a success goes on to Building.
    if (outcome.cancelled || !outcome.failure.empty()) {
      return outcome;
    }
  } else {
    // Parsing runs only if reading succeeded. If entering the phase is refused, plyStatus keeps
    // the read status and outcome.cancelled records the cancel.
    if (outcome.plyStatus == kPlyOk && enter(MeshLoadPhase::Parsing)) {
      outcome.plyStatus = parsePlyFile(path, bytes, data, notes, control);
      std::string().swap(bytes);  // the file's bytes are not needed past here
    }
    // A cancel comes either from enter or from inside the reader or parser as kPlyCancelled;
    // either way the load returns with no message and prints nothing.
    outcome.cancelled = outcome.cancelled || outcome.plyStatus == kPlyCancelled;
    if (outcome.cancelled) {
      return outcome;
    }
    // Notes are printed for every PLY attempt that was not cancelled, success or failure.
    printPlyReadNotes(notes, outcome.plyStatus);
    if (outcome.plyStatus != kPlyOk) {
      // The failure is the status text with the parser's details on a second line.
      outcome.failure = plyStatusMessage(outcome.plyStatus);
      if (!notes.failure.empty()) {
        outcome.failure += "\n" + notes.failure;
      }
      return outcome;
    }
  }
  if (!enter(MeshLoadPhase::Building)) {
    return outcome;
  }
  // completeMeshData works on data before it is moved into the Mesh; its summary becomes the note
  // only if the build succeeds.
  const MeshDataCompletion completion = completeMeshData(data);
  try {
    // control doubles as the build's progress observer. An invalid_argument becomes the failure
    // text and MeshBuildCancelled a cancel; other exceptions leave this function.
    outcome.mesh = std::make_unique<Mesh>(std::move(data), control);
  } catch (const std::invalid_argument& error) {
    outcome.failure = error.what();
    return outcome;
  } catch (const MeshBuildCancelled&) {
    outcome.cancelled = true;
    return outcome;
  }
  outcome.note = completion.summary();
  return outcome;
}

// run() reads filePath, loader and control, so they must be declared before worker, because
// members are initialized in declaration order.
MeshLoadJob::MeshLoadJob(std::string path, Loader loader)
    : filePath(std::move(path)), loader(std::move(loader)), worker([this] { run(); }) {}

// Cancels before joining, so destroying a job waits only until the loader notices the cancel.
MeshLoadJob::~MeshLoadJob() {
  cancel();
  worker.join();
}

// Every exception from the loader becomes a failure text, so none escapes the thread function,
// where it would terminate the program.
void MeshLoadJob::run() {
  MeshLoadOutcome result;
  try {
    result = loader(filePath, &control);
  } catch (const std::bad_alloc&) {
    result.failure = "Not enough memory to load the file.";
  } catch (const std::exception& error) {
    result.failure = std::string("The load failed: ") + error.what();
  } catch (...) {
    result.failure = "The load failed with an unknown error.";
  }
  {
    // outcome and done are set together under the mutex, so the predicate in wait() cannot miss
    // the notify that follows.
    std::lock_guard lock(mutex);
    outcome = std::move(result);
    done.store(true);
  }
  finishedSignal.notify_all();
  // Wakes the UI so the next frame's update sees the finished job.
  wakeUi();
}

// Blocks until run() has stored the outcome; it returns at once if that has already happened.
void MeshLoadJob::wait() {
  std::unique_lock lock(mutex);
  finishedSignal.wait(lock, [this] { return done.load(); });
}

// Moves the outcome out, so it is meant to be taken once, after the job is done; a second call
// gets what the move left behind.
MeshLoadOutcome MeshLoadJob::take() {
  std::lock_guard lock(mutex);
  return std::move(outcome);
}
