/*
 * Adds or removes weight around a brush hit: from the hit triangle on, each corner within the
 * radius of the hit point gets a Gaussian share of the stroke's delta, clamped to the range 0 to
 * maximum.
 */
#include "weights/paint_brush.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

void applyBrush(const HalfEdgeMesh& mesh, const RayHit& hit, const BrushStroke& stroke, std::vector<float>& weights) {
  const float coef = stroke.subtract ? -1.0f : 1.0f;
  const float radius = stroke.radius;
  const float twoPi = 6.2831855f;
  floodTriangles(mesh, *hit.triangle, [&](const Triangle* triangle) {
    bool painted = false;
    for (int corner = 0; corner < 3; ++corner) {
      const Vertex& vertex = *triangle->vertex(corner);
      const float d = glm::distance(hit.point, mesh.position(vertex));
      if (d < radius) {
        // Sigma is the radius: with radius 0.5 the centre gets 1 / (0.5 x 2.507), about 0.80, so a
        // delta of 0.02 adds about 0.016.
        const float g = std::exp(-d * d / (2.0f * radius * radius)) / (radius * std::sqrt(twoPi));
        float& weight = weights[mesh.vertexIndex(vertex)];
        weight = std::min(std::max(weight + coef * stroke.delta * g, 0.0f), stroke.maximum);
        painted = true;
      }
    }
    return painted;
  });
}
