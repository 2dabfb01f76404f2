// MultiplyNode ("Multiply"): the product of two per-vertex value fields, vertex by vertex, shown from
// dark grey (0) to red (the largest product).
#pragma once

#include <memory>
#include <vector>

#include "mesh/vertex_values_drawable.h"
#include "node/node.h"

class MultiplyNode : public Node {
 public:
  MultiplyNode(int& nextId, norvale::webgpu::WGPUContext* context);

  // Needs "mesh", "vertex values a" and "vertex values b"; without any of them the output and the
  // drawable go. The output is refilled in place while the mesh stays; only the common prefix of a and b
  // is multiplied, entries beyond keep their values.
  void evaluate(InputUpdate& update) override;
  // Folds the products into the version, so a refill with other values reaches downstream nodes.
  void updateOutputVersions() override;
  IDrawable* drawable() override { return valuesDrawable.get(); }

 private:
  std::shared_ptr<std::vector<float>> output;
  std::unique_ptr<VertexValuesDrawable> valuesDrawable;
};
