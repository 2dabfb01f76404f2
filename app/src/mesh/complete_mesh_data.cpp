/*
 * Prepares mesh arrays before the build: triangles with two bitwise-equal corner positions are
 * removed, then, if normals are absent, angle-weighted normals are computed per merged position.
 * completeMeshData runs the index check, the drop and the normal pass in that order, so normals
 * come only from the surviving triangles; summary turns the outcome into text.
 */
#include "mesh/complete_mesh_data.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "mesh/elements/position_key.h"
#include "mesh/elements/position_merge.h"

namespace {

// Arrays that fail this check are left untouched and reported as no change.
bool buildable(const MeshData& data) {
  return data.triangleIndices.size() % 3 == 0 &&
         std::all_of(data.triangleIndices.begin(), data.triangleIndices.end(),
                     [&](std::uint32_t i) { return i < data.positions.size(); });
}

// Two corners on one merged vertex are two corners at bitwise-equal positions, so no merge is needed.
std::size_t dropCollapsedTriangles(std::vector<std::uint32_t>& indices, const std::vector<glm::vec3>& positions) {
  // Compacts in place: kept never passes o, so a copy never overwrites a triangle that has not
  // been read yet.
  std::size_t kept = 0;
  for (std::size_t o = 0; o < indices.size(); o += 3) {
    const PositionKey a(positions[indices[o]]), b(positions[indices[o + 1]]), c(positions[indices[o + 2]]);
    if (a == b || b == c || c == a) {
      continue;
    }
    std::copy_n(indices.begin() + static_cast<std::ptrdiff_t>(o), 3,
                indices.begin() + static_cast<std::ptrdiff_t>(kept));
    kept += 3;
  }
  const std::size_t dropped = (indices.size() - kept) / 3;
  indices.resize(kept);
  return dropped;
}

std::vector<glm::vec3> vertexNormals(const std::vector<glm::vec3>& positions, const std::vector<std::uint32_t>& indices,
                                     const std::vector<std::uint32_t>& vertexOf) {
  // There is one sum per merged vertex, so copies of a position along a seam share a normal.
  const std::size_t vertexCount = vertexOf.empty() ? 0 : *std::max_element(vertexOf.begin(), vertexOf.end()) + 1;
  std::vector<glm::dvec3> sums(vertexCount, glm::dvec3(0.0));
  for (std::size_t o = 0; o + 2 < indices.size(); o += 3) {
    const glm::dvec3 p[3] = {positions[indices[o]], positions[indices[o + 1]], positions[indices[o + 2]]};
    const glm::dvec3 cross = glm::cross(p[1] - p[0], p[2] - p[0]);
    const double length = glm::length(cross);
    // Zero area (collinear corners) gives no direction; a non-finite one is refused when the mesh is built.
    if (!(length > 0.0) || !std::isfinite(length)) {
      continue;
    }
    const glm::dvec3 normal = cross / length;
    for (int corner = 0; corner < 3; ++corner) {
      const glm::dvec3 toNext = p[(corner + 1) % 3] - p[corner];
      const glm::dvec3 toPrevious = p[(corner + 2) % 3] - p[corner];
      // The corner's angle comes from atan2 of the sine and cosine terms; weighted by it, a
      // right-angle corner adds π/2 times the face normal.
      const double angle = std::atan2(glm::length(glm::cross(toNext, toPrevious)), glm::dot(toNext, toPrevious));
      sums[vertexOf[indices[o + static_cast<std::size_t>(corner)]]] += angle * normal;
    }
  }
  std::vector<glm::vec3> normals(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const glm::dvec3& sum = sums[vertexOf[i]];
    const double length = glm::length(sum);
    // A zero sum, from no surviving triangle or from opposing faces, falls back to +Z.
    normals[i] = length > 0.0 ? glm::vec3(sum / length) : glm::vec3(0.0f, 0.0f, 1.0f);
  }
  return normals;
}

}  // namespace

// Two dropped triangles with computed normals give two lines; a single drop uses "triangle", and
// no change gives an empty string.
std::string MeshDataCompletion::summary() const {
  std::string text;
  if (normalsComputed) {
    text = "Normals computed from the triangles.";
  }
  if (droppedTriangles > 0) {
    text += (text.empty() ? "" : "\n") + std::to_string(droppedTriangles) +
            (droppedTriangles == 1 ? " degenerate triangle dropped." : " degenerate triangles dropped.");
  }
  return text;
}

MeshDataCompletion completeMeshData(MeshData& data) {
  MeshDataCompletion completion;
  if (!buildable(data)) {
    return completion;
  }
  completion.droppedTriangles = dropCollapsedTriangles(data.triangleIndices, data.positions);
  // Normals that are already given are kept as they are.
  if (data.normals.empty() && !data.positions.empty()) {
    // Merged by the same rule as the mesh build.
    data.normals = vertexNormals(data.positions, data.triangleIndices, mergePositions(data.positions).vertexOfIndex);
    completion.normalsComputed = true;
  }
  return completion;
}
