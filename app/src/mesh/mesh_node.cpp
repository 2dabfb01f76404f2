#include "mesh/mesh_node.h"

#include <filesystem>
#include <stdexcept>

#include "mesh/complete_mesh_data.h"
#include "mesh/ply.h"
#include "node/node_color.h"

MeshNode::MeshNode(int& nextId, norvale::webgpu::WGPUContext* context)
    : Node(context, nextId++, "Mesh", nodeColor(NodeCategory::Mesh)),
      dataDirectory((std::filesystem::current_path() / "data" / "").string()) {
  declarePins(nextId, {}, {{"mesh", PinType::Mesh}});
  load();
}

bool MeshNode::load() {
  MeshData data;
  PlyReadNotes notes;
  const std::string path = useCustom ? customPath : dataDirectory + currentFile;
  const int code = loadPly(path, data, notes);
  loadNote.clear();
  if (code != kPlyOk) {
    useCustom = false;
    std::string detail = plyStatusMessage(code);
    if (!notes.failure.empty()) {
      detail += "\n" + notes.failure;
    }
    status.set(false, std::move(detail));
    return false;
  }
  const MeshDataCompletion completion = completeMeshData(data);
  try {
    mesh = std::make_shared<Mesh>(*context, std::move(data));
  } catch (const std::invalid_argument& error) {
    status.set(false, error.what());
    return false;
  }
  outputs[0].data = mesh;
  shownCustomPath = useCustom ? customPath : std::string();
  loadNote = completion.summary();
  status.set(true, "");
  return true;
}

std::optional<std::string> MeshNode::statusText(StatusMessage::Clock::time_point now) const {
  std::optional<std::string> text = status.text(now);
  if (text && !loadNote.empty()) {
    *text += "\n" + loadNote;
  }
  return text;
}

void MeshNode::update(const std::vector<Link*>& /*inputLinks*/) {
  // Runs every frame: compare without building a string.
  const char* selectedFile = presetFiles[static_cast<std::size_t>(selectedPreset)];
  if (currentFile != selectedFile && !useCustom) {
    currentFile = selectedFile;
    load();
  }
  updateOutputVersions();
}

void MeshNode::evaluate(InputUpdate& /*update*/) {}
