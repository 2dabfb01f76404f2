// SelectionModel: what both selection nodes publish — the selected vertices and the same choice as
// a 0/1 value per vertex — rebuilt by compute() from the inputs and the current parameters.
#pragma once

#include <memory>
#include <vector>

#include "mesh/elements/half_edge_mesh.h"
#include "selection/vertex_set.h"

class SelectionModel {
 public:
  virtual ~SelectionModel() = default;
  SelectionModel(const SelectionModel&) = delete;
  SelectionModel& operator=(const SelectionModel&) = delete;

  // Rebuilds selection and mask from the inputs and the parameters as they are now.
  virtual void compute() = 0;

  VertexSet selection;      // published on "vertex selection"
  std::vector<float> mask;  // published on "mask": 1 for selected vertices, else 0

 protected:
  // Shares the mesh and the values, so they live as long as anything holds the selection. values
  // must hold one entry per merged vertex (std::invalid_argument otherwise; nodes check first).
  SelectionModel(std::shared_ptr<const HalfEdgeMesh> mesh, std::shared_ptr<const std::vector<float>> values);

  // Empties the selection and zeroes the mask.
  void reset();
  void select(std::size_t vertex);

  std::shared_ptr<const HalfEdgeMesh> mesh;
  std::shared_ptr<const std::vector<float>> values;
};
