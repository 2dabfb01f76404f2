/*
 * A graph node that loads a mesh from a preset or a custom path and publishes it on its single
 * output. Small files, and files whose size cannot be read, load at once on the calling thread;
 * larger ones go to a MeshLoadJob held in running, which update polls every frame. A cancelled job
 * is not waited for but moved to cancelledLoads, whose entries are dropped once finished and all
 * at shutdown, their destructors joining the workers. Foreground and background outcomes alike
 * land in finishLoad.
 */
#include "mesh/mesh_node.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "file/data_folder.h"
#include "node/node_color.h"

namespace {

// How often the progress of a background load is redrawn.
constexpr std::chrono::milliseconds kProgressRedraw{50};

}  // namespace

// The node takes the current id and nextId goes on to declarePins; appending "" gives
// dataDirectory a trailing separator. The first file loads synchronously.
MeshNode::MeshNode(int& nextId)
    : Node(nextId++, "Mesh", nodeColor(NodeCategory::Mesh)), dataDirectory((dataFolder() / "").string()) {
  declarePins(nextId, {}, {{"mesh", PinType::Mesh}});
  load();
}

MeshNode::~MeshNode() {
  shutdown();
}

void MeshNode::shutdown() {
  // cancelLoad moves the running job into cancelledLoads, so the clear below joins it too.
  cancelLoad();
  // Each job's destructor joins its worker, which stops within a read piece, a few thousand records or a
  // build step.
  cancelledLoads.clear();
}

// Loads on the calling thread whatever the file's size and returns whether a mesh was published.
bool MeshNode::load() {
  cancelLoad();
  const std::string path = requestedPath();
  return finishLoad(loadMeshFile(path), useCustom, path);
}

// Publishes an outcome loaded elsewhere for the current path, after dropping any running load.
bool MeshNode::publishLoaded(MeshLoadOutcome outcome) {
  cancelLoad();
  return finishLoad(std::move(outcome), useCustom, requestedPath());
}

void MeshNode::requestLoad() {
  cancelLoad();
  const std::string path = requestedPath();
  std::error_code error;
  // Example: a missing file makes file_size fail, so the foreground load runs and its failure
  // reaches the status line at once.
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size <= kForegroundBytes) {
    finishLoad(loadMeshFile(path), useCustom, path);
    return;
  }
  // The custom flag is stored with the job, so the result is judged by the setting at request time
  // even if the checkbox changes meanwhile.
  running = RunningLoad{std::make_unique<MeshLoadJob>(path, backgroundLoader), useCustom};
}

// The job is only asked to stop here; its joining destructor runs later, when reapCancelledLoads
// or shutdown drops it, so the UI thread does not block.
void MeshNode::cancelLoad() {
  if (running) {
    running->job->cancel();
    cancelledLoads.push_back(std::move(running->job));
    running.reset();
  }
}

// No value while nothing runs; the label and the overall fraction come from the job's packed
// progress.
std::optional<MeshNode::LoadProgress> MeshNode::loadProgress() const {
  if (!running) {
    return std::nullopt;
  }
  const MeshLoadProgress progress = running->job->progress();
  return LoadProgress{meshLoadPhaseLabel(progress.phase), meshLoadFraction(progress)};
}

// Blocks until the running job ends, publishes its outcome and tells whether the mesh changed,
// which is false when the load failed.
bool MeshNode::waitForLoad() {
  if (!running) {
    return false;
  }
  running->job->wait();
  const std::shared_ptr<Mesh> before = mesh;
  finishBackgroundLoad();
  return mesh != before;
}

void MeshNode::waitForCancelledLoads() {
  for (const std::unique_ptr<MeshLoadJob>& job : cancelledLoads) {
    job->wait();
  }
  cancelledLoads.clear();
}

// On failure the last mesh stays published and the status shows the failure; a custom load with a
// nonzero plyStatus turns useCustom off. On success the mesh becomes output 0's data and
// shownCustomPath is kept only for a custom load.
bool MeshNode::finishLoad(MeshLoadOutcome outcome, bool custom, const std::string& path) {
  loadNote.clear();
  if (!outcome.mesh) {
    if (outcome.plyStatus != 0 && custom) {
      useCustom = false;
    }
    status.set(false, std::move(outcome.failure));
    return false;
  }
  mesh = std::move(outcome.mesh);
  outputs[0].data = mesh;
  shownCustomPath = custom ? path : std::string();
  loadNote = std::move(outcome.note);
  status.set(true, "");
  return true;
}

void MeshNode::finishBackgroundLoad() {
  // running is emptied before finishLoad; the job object is destroyed when this function returns,
  // and its worker has already finished.
  RunningLoad load = std::move(*running);
  running.reset();
  const std::string path = load.job->path();
  finishLoad(load.job->take(), load.custom, path);
}

void MeshNode::reapCancelledLoads() {
  // Drops only the jobs that have finished, so their destructors join without waiting.
  std::erase_if(cancelledLoads, [](const std::unique_ptr<MeshLoadJob>& job) { return job->finished(); });
}

std::optional<std::string> MeshNode::statusText(StatusMessage::Clock::time_point now) const {
  std::optional<std::string> text = status.text(now);
  // The note is added only while the status itself has text to show.
  if (text && !loadNote.empty()) {
    *text += "\n" + loadNote;
  }
  return text;
}

void MeshNode::update(const std::vector<Link*>& /*inputLinks*/) {
  // Finished work is handled first, then a changed preset starts its load.
  reapCancelledLoads();
  if (running && running->job->finished()) {
    finishBackgroundLoad();
  }
  // Runs every frame: compare without building a string.
  const char* selectedFile = presetFiles[static_cast<std::size_t>(selectedPreset)];
  // Preset changes are ignored while use custom is on; currentFile then keeps the last preset
  // requested.
  if (currentFile != selectedFile && !useCustom) {
    currentFile = selectedFile;
    requestLoad();
  }
  updateOutputVersions();
}

std::optional<std::chrono::steady_clock::time_point> MeshNode::nextChange(
    std::chrono::steady_clock::time_point now) const {
  // The next redraw is due when the status message hides, or 50 ms ahead while any load runs or is
  // still being cancelled, whichever comes first.
  std::optional<std::chrono::steady_clock::time_point> due = status.hidesAt(now);
  if (running || !cancelledLoads.empty()) {
    const auto redraw = now + kProgressRedraw;
    due = due ? std::min(*due, redraw) : redraw;
  }
  return due;
}

// Nothing to compute: finishLoad sets the output's data.
void MeshNode::evaluate(InputUpdate& /*update*/) {}
