#include "mesh/mesh_load.h"

#include <stdexcept>
#include <utility>

#include "mesh/complete_mesh_data.h"
#include "mesh/ply.h"
#include "node/ui_wake.h"
#include "ply/ply_console.h"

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

MeshLoadOutcome loadMeshFile(const std::string& path, MeshLoadControl* control) {
  MeshLoadOutcome outcome;
  // Moves to the next phase unless cancelled.
  auto enter = [&](MeshLoadPhase phase) {
    if (control == nullptr) {
      return true;
    }
    control->phase.store(phase);
    outcome.cancelled = control->cancelRequested.load();
    return !outcome.cancelled;
  };
  std::string bytes;
  PlyReadNotes notes;
  if (!enter(MeshLoadPhase::Reading)) {
    return outcome;
  }
  outcome.plyStatus = readPlyFile(path, bytes, notes);
  MeshData data;
  if (outcome.plyStatus == kPlyOk && enter(MeshLoadPhase::Parsing)) {
    outcome.plyStatus = parsePlyFile(path, bytes, data, notes);
    std::string().swap(bytes);  // the file's bytes are not needed past here
  }
  if (outcome.cancelled) {
    return outcome;
  }
  printPlyReadNotes(notes, outcome.plyStatus);
  if (outcome.plyStatus != kPlyOk) {
    outcome.failure = plyStatusMessage(outcome.plyStatus);
    if (!notes.failure.empty()) {
      outcome.failure += "\n" + notes.failure;
    }
    return outcome;
  }
  if (!enter(MeshLoadPhase::Building)) {
    return outcome;
  }
  const MeshDataCompletion completion = completeMeshData(data);
  try {
    outcome.mesh = std::make_unique<Mesh>(std::move(data));
  } catch (const std::invalid_argument& error) {
    outcome.failure = error.what();
    return outcome;
  }
  outcome.note = completion.summary();
  return outcome;
}

MeshLoadJob::MeshLoadJob(std::string path) : filePath(std::move(path)), worker([this] { run(); }) {}

MeshLoadJob::~MeshLoadJob() {
  cancel();
  worker.join();
}

void MeshLoadJob::run() {
  MeshLoadOutcome result = loadMeshFile(filePath, &control);
  {
    std::lock_guard lock(mutex);
    outcome = std::move(result);
    done.store(true);
  }
  finishedSignal.notify_all();
  wakeUi();
}

void MeshLoadJob::wait() {
  std::unique_lock lock(mutex);
  finishedSignal.wait(lock, [this] { return done.load(); });
}

MeshLoadOutcome MeshLoadJob::take() {
  std::lock_guard lock(mutex);
  return std::move(outcome);
}
