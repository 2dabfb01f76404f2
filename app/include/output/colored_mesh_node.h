// ColoredMeshNode ("Colored mesh"): shows the mesh painted with one colour per vertex and, on
// "Save", writes mesh and colours to a PLY file, one colour per attribute index: ASCII with float colours,
// or binary with 8-bit colours, which most other tools read.
#pragma once

#include <array>
#include <string>

#include "output/mesh_colors_output_node.h"

// The file a typed path is saved to: as typed when it ends in ".ply" or ".PLY", else with ".ply"
// appended (so "out.Ply" becomes "out.Ply.ply").
std::string plyPathFor(const std::string& path);

// How the file is written; the project file names the formats by their keys.
enum class ColoredMeshFormat { AsciiFloatColors, BinaryByteColors };
inline constexpr std::array<const char*, 2> kColoredMeshFormatLabels = {"ASCII, float colors", "binary, 8-bit colors"};
inline constexpr std::array<const char*, 2> kColoredMeshFormatKeys = {"ascii", "binary"};

class ColoredMeshNode : public MeshColorsOutputNode {
 public:
  explicit ColoredMeshNode(int& nextId);

  ColoredMeshFormat format = ColoredMeshFormat::AsciiFloatColors;

  // Writes the mesh with the drawable's colours to plyPathFor(path) and records the outcome in
  // status. Returns the PLY status code; without a drawable nothing happens and kPlyFileNotOpen is
  // returned.
  int save();

 private:
  void saveFromPanel() override { save(); }
};
