/*
 * Steps diffusion through per-triangle gradients. Each triangle's gradient of the linear
 * interpolant gives a flux of −D·gradient. Each vertex then receives half the dot of that flux
 * with cotangent-weighted edge vectors. All flows are gathered before any concentration changes,
 * and the buffers are sized once at construction.
 */
#include "diffusion/per_triangle_diffusion.h"

#include <glm/geometric.hpp>

PerTriangleDiffusion::PerTriangleDiffusion(const HalfEdgeMesh& mesh, std::vector<float> initial)
    : concentrations(std::move(initial)),
      mesh(mesh),
      gradients(mesh.triangles().size()),
      flux(mesh.triangles().size()),
      massFlowRate(mesh.vertices().size()) {}

void PerTriangleDiffusion::step(float D) {
  const auto& triangles = mesh.triangles();
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    const auto p = mesh.trianglePositions(triangles[t]);
    // An unnormalised normal whose length is twice the triangle's area.
    const glm::vec3 N = glm::cross(p[1] - p[0], p[2] - p[1]);
    glm::vec3 s(0.0f);
    for (int j = 0; j < 3; ++j) {
      const float u = concentrations[mesh.vertexIndex(*triangles[t].vertex(j))];
      s += u * (p[(j + 2) % 3] - p[(j + 1) % 3]);
    }
    // cross(−s, N/|N|²) equals N̂ × s / (2·area), the gradient of the linear interpolant.
    gradients[t] = glm::cross(-s, N / glm::dot(N, N));
    flux[t] = -D * gradients[t];
  }
  std::fill(massFlowRate.begin(), massFlowRate.end(), 0.0f);
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    const auto p = mesh.trianglePositions(triangles[t]);
    float cot[3];
    for (int m = 0; m < 3; ++m) {
      const glm::vec3 a = p[(m + 1) % 3] - p[m];
      const glm::vec3 b = p[(m + 2) % 3] - p[m];
      cot[m] = glm::dot(a, b) / glm::length(glm::cross(a, b));
    }
    for (int k = 0; k < 3; ++k) {
      const std::size_t i = mesh.vertexIndex(*triangles[t].vertex(k));
      // The two edges leaving vertex k, weighted by the cotangents of the corners opposite them.
      const glm::vec3 w = cot[(k + 2) % 3] * (p[k] - p[(k + 1) % 3]) + cot[(k + 1) % 3] * (p[k] - p[(k + 2) % 3]);
      massFlowRate[i] += 0.5f * glm::dot(flux[t], w);
    }
  }
  // Applied only after every triangle has read the old values, so the triangle order does not
  // matter.
  for (std::size_t i = 0; i < concentrations.size(); ++i) {
    concentrations[i] += massFlowRate[i];
  }
}
