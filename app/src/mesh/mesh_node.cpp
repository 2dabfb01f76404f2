#include "mesh/mesh_node.h"

#include <filesystem>
#include <stdexcept>

#include "mesh/ply.h"
#include "node/node_color.h"

MeshNode::MeshNode(int& nextId, norvale::webgpu::WGPUContext* context)
    : Node(context, nextId++, "Mesh", nodeColor(NodeCategory::Mesh)),
      dataDirectory((std::filesystem::current_path() / "data" / "").string()) {
  declarePins(nextId, {}, {{"mesh", PinType::Mesh}});
  load();
}

void MeshNode::load() {
  MeshData data;
  const std::string path = useCustom ? customPath : dataDirectory + currentFile;
  const int code = loadPly(path, data);
  if (code != kPlyOk) {
    useCustom = false;
    status.set(false, plyStatusMessage(code));
    return;
  }
  try {
    mesh = std::make_shared<Mesh>(*context, std::move(data));
  } catch (const std::invalid_argument& error) {
    status.set(false, error.what());
    return;
  }
  outputs[0].data = mesh;
  status.set(true, "");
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
