/*
 * Base of the output nodes: each evaluation drops the previous drawable and mesh, then builds a
 * new drawable only when both inputs are present and the colour count fits the mesh.
 */
#include "output/mesh_colors_output_node.h"

#include "node/input_update.h"

// nextId++ takes the node's own id before declarePins draws the pin ids from the same counter.
MeshColorsOutputNode::MeshColorsOutputNode(int& nextId, std::string title, glm::vec4 color)
    : PerVertexNode(nextId++, std::move(title), color) {
  declarePins(nextId, {{"mesh", PinType::Mesh}, {"vertex colors", PinType::VertexColors}}, {});
}

void MeshColorsOutputNode::evaluate(InputUpdate& update) {
  coloredDrawable.reset();
  mesh.reset();
  clearRefusal();
  Mesh* meshInput = update.get<Mesh>("mesh");
  const auto* colors = update.get<std::vector<glm::vec3>>("vertex colors");
  if (meshInput == nullptr || colors == nullptr || !fitsMesh(colors->size(), *meshInput)) {
    return;
  }
  mesh = std::static_pointer_cast<const Mesh>(update.handle("mesh"));
  coloredDrawable = std::make_unique<ColoredMeshDrawable>(colors, meshInput);
}
