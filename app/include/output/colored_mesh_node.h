// ColoredMeshNode ("Colored mesh"): shows the mesh painted with one colour per vertex and, on
// "Save", writes mesh and colours to an ASCII PLY file with float colours per attribute index.
#pragma once

#include <string>

#include "output/mesh_colors_output_node.h"

// The file a typed path is saved to: as typed when it ends in ".ply" or ".PLY", else with ".ply"
// appended (so "out.Ply" becomes "out.Ply.ply").
std::string plyPathFor(const std::string& path);

class ColoredMeshNode : public MeshColorsOutputNode {
 public:
  explicit ColoredMeshNode(int& nextId);

  // Writes the mesh with the drawable's colours to plyPathFor(path) and records the outcome in
  // status. Returns the PLY status code; without a drawable nothing happens and kPlyFileNotOpen is
  // returned.
  int save();

 private:
  void saveFromPanel() override { save(); }
};
