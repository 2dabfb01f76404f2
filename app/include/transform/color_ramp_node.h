// ColorRampNode ("Color ramp"): per-vertex values turned into colours through a ramp of colour
// stops; usually the last step before an export.
#pragma once

#include "mesh/vertex_colors_drawable.h"
#include "transform/ramp_node.h"

// The ramp's colours on the mesh.
class ColorRampDrawable : public VertexColorsDrawable {
 public:
  using VertexColorsDrawable::VertexColorsDrawable;
};

class ColorRampNode : public RampNode<Color3Value> {
 public:
  // Two dark grey stops at 0 and 0.5, labelled "color 0" and "color 1".
  explicit ColorRampNode(int& nextId);

 protected:
  std::unique_ptr<IDrawable> makeDrawable(const std::vector<glm::vec3>* output, Mesh* mesh) override;
};
