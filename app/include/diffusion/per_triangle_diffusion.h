// PerTriangleDiffusion: one explicit diffusion step written out per triangle — the gradient of the
// linear interpolant, the flux -D x gradient, and its divergence gathered at the corners through the
// cotangents of the angles. Kept as the plain definition that the fast operator (CotanLaplacian)
// is checked and measured against; geometry is recomputed on every step.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "mesh/elements/half_edge_mesh.h"

class PerTriangleDiffusion {
 public:
  // initial holds one value per merged vertex; the work arrays are sized here once.
  PerTriangleDiffusion(const HalfEdgeMesh& mesh, std::vector<float> initial);

  // concentration += D x (integrated cotangent Laplacian of the concentrations).
  void step(float D);
  void setConcentrations(const std::vector<float>& values) { concentrations = values; }

  std::vector<float> concentrations;

 private:
  const HalfEdgeMesh& mesh;
  std::vector<glm::vec3> gradients;
  std::vector<glm::vec3> flux;
  std::vector<float> massFlowRate;
};
