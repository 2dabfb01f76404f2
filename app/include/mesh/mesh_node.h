// MeshNode: the root "Mesh" node. Loads a preset petal from the data folder or a PLY file the user
// names, builds a Mesh and publishes it on its output "mesh"; a failed load keeps the previous mesh.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mesh/mesh.h"
#include "node/node.h"
#include "node/status_message.h"

class MeshNode : public Node {
 public:
  static constexpr std::array<const char*, 3> presetLabels = {"Platycodon", "Platycodon (dense)", "Mimulus"};
  static constexpr std::array<const char*, 3> presetFiles = {"platycodon.ply", "platycodon_dense.ply", "mimulus.ply"};

  // Declares the output "mesh" and loads the first preset from "data" under the working directory.
  MeshNode(int& nextId, norvale::webgpu::WGPUContext* context);

  // Loads the custom path when useCustom is set, else the current preset file; on success publishes a
  // new Mesh, on failure keeps the previous one and records why in status (a failed read also clears
  // useCustom, so the panel falls back to the presets). Returns whether a new mesh was published.
  bool load();

  // The status line as shown at `now`: the status, and after a successful load what was filled in or
  // dropped to make a mesh of the file (computed normals, degenerate triangles), one line each.
  std::optional<std::string> statusText(StatusMessage::Clock::time_point now) const;

  // The "model" combo, "use custom" checkbox, "path" field and "Load" button, and the status line.
  bool drawParameters() override;
  // No inputs: reloads when the selected preset is not the current file (unless useCustom is set),
  // then re-versions the output.
  void update(const std::vector<Link*>& inputLinks) override;
  void evaluate(InputUpdate& update) override;
  // The mesh itself as a wireframe, or null before the first successful load.
  IDrawable* drawable() override { return mesh.get(); }
  // The load status leaves the panel five seconds after a load.
  std::optional<std::chrono::steady_clock::time_point> nextChange(
      std::chrono::steady_clock::time_point now) const override {
    return status.hidesAt(now);
  }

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
};
