// MultiplyNode ("Multiply"): the product of two per-vertex value fields, vertex by vertex, shown from
// dark grey (0) to red (the largest product).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mesh/vertex_values_drawable.h"
#include "node/node.h"

class MultiplyNode : public Node {
 public:
  explicit MultiplyNode(int& nextId);

  // Needs "mesh", "vertex values a" and "vertex values b", each of one value per mesh vertex; without
  // any of them, or with another count (inputProblem says which), the output and the drawable go. The
  // output is refilled in place while the mesh stays.
  void evaluate(InputUpdate& update) override;
  // Folds the products into the version, so a refill with other values reaches downstream nodes.
  void updateOutputVersions() override;
  IDrawable* drawable() override { return valuesDrawable.get(); }

  // Why the inputs were refused, or empty.
  std::string inputProblem;

 private:
  std::shared_ptr<std::vector<float>> output;
  std::unique_ptr<VertexValuesDrawable> valuesDrawable;
};
