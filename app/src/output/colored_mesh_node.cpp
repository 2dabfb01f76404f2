#include "output/colored_mesh_node.h"

#include "mesh/ply.h"
#include "node/input_update.h"
#include "node/node_color.h"

std::string plyPathFor(const std::string& path) {
  if (path.ends_with(".ply") || path.ends_with(".PLY")) {
    return path;
  }
  return path + ".ply";
}

ColoredMeshNode::ColoredMeshNode(int& nextId, norvale::webgpu::WGPUContext* context)
    : PerVertexNode(context, nextId++, "Colored mesh", nodeColor(NodeCategory::Colours)) {
  declarePins(nextId, {{"mesh", PinType::Mesh}, {"vertex colors", PinType::VertexColors}}, {});
}

void ColoredMeshNode::evaluate(InputUpdate& update) {
  coloredDrawable.reset();
  mesh.reset();
  clearRefusal();
  Mesh* meshInput = update.get<Mesh>("mesh");
  const auto* colors = update.get<std::vector<glm::vec3>>("vertex colors");
  if (meshInput == nullptr || colors == nullptr) {
    return;
  }
  if (!fitsMesh(colors->size(), *meshInput)) {
    return;
  }
  mesh = std::static_pointer_cast<const Mesh>(update.handle("mesh"));
  coloredDrawable = std::make_unique<ColoredMeshDrawable>(context, colors, meshInput);
}

int ColoredMeshNode::save() {
  if (!coloredDrawable) {
    return kPlyFileNotOpen;
  }
  const int code = savePly(plyPathFor(path), mesh->elements.arrays(), coloredDrawable->attributeColors(), false);
  status.set(code == kPlyOk, plyStatusMessage(code));
  return code;
}
