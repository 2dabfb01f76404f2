/*
 * Writes the incoming mesh with its vertex colours to a PLY file, binary with byte colours or
 * non-binary with float colours as the format says, and puts the message for the result code in
 * the status.
 */
#include "output/colored_mesh_node.h"

#include "mesh/ply.h"
#include "node/node_color.h"

// "leaf" becomes "leaf.ply"; a path already ending in .ply or .PLY is kept.
std::string plyPathFor(const std::string& path) {
  if (path.ends_with(".ply") || path.ends_with(".PLY")) {
    return path;
  }
  return path + ".ply";
}

ColoredMeshNode::ColoredMeshNode(int& nextId)
    : MeshColorsOutputNode(nextId, "Colored mesh", nodeColor(NodeCategory::Colours)) {}

int ColoredMeshNode::save() {
  if (!coloredDrawable) {
    return kPlyFileNotOpen;
  }
  const bool binary = format == ColoredMeshFormat::BinaryByteColors;
  const int code = savePly(plyPathFor(path), mesh->elements.arrays(), coloredDrawable->attributeColors(), binary,
                           binary ? PlyColorType::UChar : PlyColorType::Float);
  status.set(code == kPlyOk, plyStatusMessage(code));
  return code;
}
