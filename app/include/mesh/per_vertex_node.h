// PerVertexNode: the base of nodes that take a mesh and per-vertex data of it. It refuses data of
// another length than the mesh's vertex count (inputs from two different meshes) with a reason its
// panel shows in one line, and re-applies its parameters in place after an edit the panel reports.
#pragma once

#include <cstddef>
#include <string>

#include "mesh/mesh.h"
#include "node/node.h"

class PerVertexNode : public Node {
 public:
  // Applies the current parameters to the node's model in place, so an edit takes effect in the
  // same frame. Nothing by default.
  virtual void recompute() {}
  void parametersEdited() override { recompute(); }

  // Why the last inputs were refused, or empty.
  const std::string& refusal() const { return refusalText; }

 protected:
  using Node::Node;

  // Whether count entries fit the mesh's vertices: records the reason when they do not, clears it
  // when they do.
  bool fitsMesh(std::size_t count, const Mesh& mesh);
  void clearRefusal() { refusalText.clear(); }

 private:
  std::string refusalText;
};
