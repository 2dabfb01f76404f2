/*
 * Turns per-vertex data into per-vertex colors and writes them through the mesh's
 * setVertexAttribute into a color vector the caller owns. colorByValue blends linearly from low to
 * high by each value divided by a given maximum, for which largestValue can supply the data's
 * peak, while spreadVertexColors copies colors that are already computed.
 */
#include "mesh/vertex_colors.h"

#include <algorithm>
#include <cassert>

float largestValue(std::span<const float> values) {
  // An empty span yields 0, which colorByValue treats as "give every vertex the low color".
  return values.empty() ? 0.0f : *std::max_element(values.begin(), values.end());
}

void colorByValue(const HalfEdgeMesh& mesh, std::span<const float> values, float maximum, glm::vec3 low, glm::vec3 high,
                  std::vector<glm::vec3>& colors) {
  assert(values.size() == mesh.vertices().size() && "values.size() == mesh.vertices().size()");
  // The assert is compiled out in release builds, so the loop stops at the shorter length and
  // neither container is overrun.
  const std::size_t count = std::min(values.size(), mesh.vertices().size());
  for (std::size_t v = 0; v < count; ++v) {
    glm::vec3 color = low;
    if (maximum != 0.0f) {
      const float t = values[v] / maximum;
      // Example: value 2 with maximum 8 gives t = 0.25, a quarter of the way from low to high; t
      // is not clamped, so values above maximum or below zero extrapolate past the two colors.
      color = high * t + low * (1.0f - t);
    }
    mesh.setVertexAttribute(v, colors, color);
  }
}

void spreadVertexColors(const HalfEdgeMesh& mesh, std::span<const glm::vec3> vertexColors,
                        std::vector<glm::vec3>& colors) {
  assert(vertexColors.size() == mesh.vertices().size() && "vertexColors.size() == mesh.vertices().size()");
  const std::size_t count = std::min(vertexColors.size(), mesh.vertices().size());
  for (std::size_t v = 0; v < count; ++v) {
    mesh.setVertexAttribute(v, colors, vertexColors[v]);
  }
}
