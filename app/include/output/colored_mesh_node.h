// ColoredMeshNode ("Colored mesh"): shows the mesh painted with one colour per vertex and, on
// "Save", writes mesh and colours to an ASCII PLY file with float colours per attribute index.
#pragma once

#include <memory>
#include <string>

#include "mesh/mesh.h"
#include "mesh/per_vertex_node.h"
#include "mesh/vertex_colors_drawable.h"
#include "node/status_message.h"

// The input colours on the mesh.
class ColoredMeshDrawable : public VertexColorsDrawable {
 public:
  using VertexColorsDrawable::VertexColorsDrawable;
};

// The file a typed path is saved to: as typed when it ends in ".ply" or ".PLY", else with ".ply"
// appended (so "out.Ply" becomes "out.Ply.ply").
std::string plyPathFor(const std::string& path);

class ColoredMeshNode : public PerVertexNode {
 public:
  ColoredMeshNode(int& nextId, norvale::webgpu::WGPUContext* context);

  // Makes a new drawable over the current "mesh" and "vertex colors" on every change, or drops it
  // when one is missing. Colours of another length than the mesh's vertex count are refused (no
  // drawable, nothing to save) and refusal() says why.
  void evaluate(InputUpdate& update) override;
  // Header, the "path" field, "Save" (disabled without a drawable or a path), the refusal line and
  // the status line.
  bool drawParameters() override;
  // Writes the mesh with the drawable's colours to plyPathFor(path) and records the outcome in
  // status. Returns the PLY status code; without a drawable nothing happens and kPlyFileNotOpen is
  // returned.
  int save();

  IDrawable* drawable() override { return coloredDrawable.get(); }

  std::string path;
  StatusMessage status{"Save successful.", "Could not save."};

 private:
  std::unique_ptr<ColoredMeshDrawable> coloredDrawable;
  std::shared_ptr<const Mesh> mesh;  // the mesh of the drawable, shared with the input pin
};
