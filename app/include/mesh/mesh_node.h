// MeshNode: the root "Mesh" node. Loads a preset petal from the data folder or a PLY file the user
// names, builds a Mesh and publishes it on its output "mesh"; a failed load keeps the previous mesh.
// Large files load on a worker thread while the previous mesh stays on show; the panel then shows the
// phase and a "Cancel" button, and the new mesh is published in the first update after
// the worker is done.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mesh/mesh.h"
#include "mesh/mesh_load.h"
#include "node/node.h"
#include "node/status_message.h"

class MeshNode : public Node {
 public:
  static constexpr std::array<const char*, 3> presetLabels = {"Platycodon", "Platycodon (dense)", "Mimulus"};
  static constexpr std::array<const char*, 3> presetFiles = {"platycodon.ply", "platycodon_dense.ply", "mimulus.ply"};

  // Files up to this size load at once on the UI thread, so that the presets appear in the very next
  // frame; they take a few tens of milliseconds. Larger files load in the background.
  static constexpr std::uintmax_t kForegroundBytes = 4u << 20;

  // Declares the output "mesh" and loads the first preset from "data" under the working directory.
  explicit MeshNode(int& nextId);
  // Stops a load in progress and waits for its worker.
  ~MeshNode() override;
  MeshNode(const MeshNode&) = delete;
  MeshNode& operator=(const MeshNode&) = delete;

  // Loads the custom path when useCustom is set, else the current preset file, now, on this thread
  // (a load in progress is cancelled first); on success publishes a new Mesh, on failure keeps the
  // previous one and records why in status (a failed read also clears useCustom, so the panel falls
  // back to the presets). Returns whether a new mesh was published. For callers that need the mesh
  // at once (a new node, a project being opened).
  bool load();
  // As load, with the outcome of a load of the requested file that already ran elsewhere (a project
  // opened in the background).
  bool publishLoaded(MeshLoadOutcome outcome);
  // The same as the panel asks for it: a file of up to kForegroundBytes loads at once (and so does one
  // whose size cannot be told, which the load then refuses with its reason), a larger one starts on a
  // worker and finishes in a later update. Either way a load in progress is cancelled first.
  void requestLoad();
  // Stops the load in progress, if any: its result is never published and the status stays as it was.
  void cancelLoad();
  // Whether a background load is in progress, and how far it is.
  struct LoadProgress {
    const char* phase;  // meshLoadPhaseLabel
    float fraction;
  };
  std::optional<LoadProgress> loadProgress() const;
  // Blocks until the load in progress is done and finishes it as update() would; false when none was
  // running or it did not publish a mesh.
  bool waitForLoad();
  // Blocks until every cancelled load has stopped.
  void waitForCancelledLoads();

  // What a background load runs; tests put one here that fails as a huge file would.
  MeshLoadJob::Loader backgroundLoader = loadMeshFile;

  // The status line as shown at `now`: the status, and after a successful load what was filled in or
  // dropped to make a mesh of the file (computed normals, degenerate triangles), one line each.
  std::optional<std::string> statusText(StatusMessage::Clock::time_point now) const;

  // No inputs: publishes a background load that has finished, reloads when the selected preset is not
  // the current file (unless useCustom is set), then re-versions the output.
  void update(const std::vector<Link*>& inputLinks) override;
  // Stops the worker of a load in progress.
  void shutdown() override;
  void evaluate(InputUpdate& update) override;
  // The mesh itself as a wireframe, or null before the first successful load.
  IDrawable* drawable() override { return mesh.get(); }
  // The load status leaves the panel five seconds after a load; while a load runs, its progress is
  // redrawn a few times a second (the worker wakes the loop when it is done).
  std::optional<std::chrono::steady_clock::time_point> nextChange(
      std::chrono::steady_clock::time_point now) const override;

  std::shared_ptr<Mesh> mesh;
  std::string currentFile = presetFiles[0];
  std::string dataDirectory;  // ends in a path separator
  std::string customPath;
  // The custom file the shown mesh came from, or empty when it is a preset: what a project keeps,
  // whatever the panel holds while the user is still typing a path.
  std::string shownCustomPath;
  bool useCustom = false;
  int selectedPreset = 0;
  StatusMessage status{"Successfully loaded.", "Could not load."};
  std::string loadNote;  // what the last successful load completed; empty when the file was whole

 private:
  struct RunningLoad {
    std::unique_ptr<MeshLoadJob> job;
    bool custom;  // loading the custom path, not a preset
  };

  std::string requestedPath() const { return useCustom ? customPath : dataDirectory + currentFile; }
  // Uploads and publishes a successful outcome, or records the failure; returns whether it published.
  bool finishLoad(MeshLoadOutcome outcome, bool custom, const std::string& path);
  void finishBackgroundLoad();
  void reapCancelledLoads();

  std::optional<RunningLoad> running;
  // Cancelled loads whose workers have not stopped yet; joined once they have, or at the latest when
  // the node goes.
  std::vector<std::unique_ptr<MeshLoadJob>> cancelledLoads;
};
