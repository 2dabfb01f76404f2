// Mesh: the petal shared on every "mesh" pin. Owns the HalfEdgeMesh and draws itself as a wireframe.
// It holds no GPU object: what draws it uploads its arrays (once per mesh), so any thread may build
// one and a mesh works the same without a window.
#pragma once

#include "mesh/elements/half_edge_mesh.h"
#include "mesh/mesh_data.h"
#include "node/drawable.h"

class Mesh : public IDrawable {
 public:
  // Moves the arrays into elements. A progress observer follows the build as HalfEdgeMesh describes
  // (MeshBuildCancelled propagates, as does std::invalid_argument for arrays that make no mesh).
  explicit Mesh(MeshData&& data, ProgressObserver* progress = nullptr);

  // Wireframe, uncoloured: the view then shows positions as colours.
  const Mesh* mesh() const override { return this; }
  DrawTopology topology() const override { return DrawTopology::Lines; }

  HalfEdgeMesh elements;
};
