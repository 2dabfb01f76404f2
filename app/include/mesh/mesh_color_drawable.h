// MeshColorDrawable: a mesh drawn with one colour per attribute index; the base of every drawable that
// colours the petal.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "mesh/mesh.h"
#include "node/drawable.h"

class MeshColorDrawable : public IDrawable {
 public:
  // Every attribute index starts with color.
  MeshColorDrawable(Mesh* mesh, glm::vec3 color);

  // True: the mesh's edges as lines; false: its triangles.
  virtual bool isWireframe() const { return false; }

  const Mesh* mesh() const override { return mesh_; }
  DrawTopology topology() const override { return isWireframe() ? DrawTopology::Lines : DrawTopology::Triangles; }
  const std::vector<glm::vec3>* colors() const override { return &colors_; }
  // Subclasses recompute the colours and then call this, which counts the change.
  void refresh() override { changed(); }

  // The colours as of the last refresh, one per attribute index of the mesh (what an export writes).
  const std::vector<glm::vec3>& attributeColors() const { return colors_; }

 protected:
  Mesh* mesh_;                     // borrowed; its holder outlives this drawable
  std::vector<glm::vec3> colors_;  // one per attribute index, sized once
};
