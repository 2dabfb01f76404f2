#include "diffusion/cotan_laplacian.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace {

// Cotangents of the three interior angles, in double so that thin triangles keep their digits.
// False for a triangle without area.
bool cornerCotangents(const std::array<glm::vec3, 3>& p, std::array<double, 3>& cot) {
  for (int m = 0; m < 3; ++m) {
    const glm::dvec3 a = glm::dvec3(p[(m + 1) % 3]) - glm::dvec3(p[m]);
    const glm::dvec3 b = glm::dvec3(p[(m + 2) % 3]) - glm::dvec3(p[m]);
    const double sine = glm::length(glm::cross(a, b));
    if (!(sine > 0.0)) {
      return false;
    }
    cot[m] = glm::dot(a, b) / sine;
  }
  return true;
}

}  // namespace

CotanLaplacian::CotanLaplacian(const HalfEdgeMesh& mesh) {
  const std::size_t vertexCount = mesh.vertices().size();
  if (vertexCount >= std::size_t(UINT32_MAX)) {
    throw std::invalid_argument("Mesh has too many vertices for the diffusion operator.");
  }
  // Two directed entries per corner, collected by row (counting sort), then merged per row.
  std::vector<std::uint32_t> counts(vertexCount + 1, 0);
  struct Corner {
    std::array<std::uint32_t, 3> vertex;
    std::array<double, 3> cot;
  };
  std::vector<Corner> corners;
  corners.reserve(mesh.triangles().size());
  for (const Triangle& triangle : mesh.triangles()) {
    Corner corner;
    if (!cornerCotangents(mesh.trianglePositions(triangle), corner.cot)) {
      continue;
    }
    for (int k = 0; k < 3; ++k) {
      corner.vertex[k] = static_cast<std::uint32_t>(mesh.vertexIndex(*triangle.vertex(k)));
      counts[corner.vertex[k] + 1] += 2;
    }
    corners.push_back(corner);
  }
  for (std::size_t i = 0; i < vertexCount; ++i) {
    counts[i + 1] += counts[i];
  }
  struct Directed {
    std::uint32_t column;
    double weight;
  };
  std::vector<Directed> directed(counts[vertexCount]);
  std::vector<std::uint32_t> fill(counts.begin(), counts.end() - 1);
  for (const Corner& corner : corners) {
    for (int k = 0; k < 3; ++k) {
      // Edge (k, k+1) lies opposite corner k+2, edge (k, k+2) opposite corner k+1.
      const std::uint32_t i = corner.vertex[k];
      directed[fill[i]++] = {corner.vertex[(k + 1) % 3], 0.5 * corner.cot[(k + 2) % 3]};
      directed[fill[i]++] = {corner.vertex[(k + 2) % 3], 0.5 * corner.cot[(k + 1) % 3]};
    }
  }
  offsets.assign(vertexCount + 1, 0);
  std::vector<std::uint32_t> columns;
  columns.reserve(directed.size() / 2 + vertexCount);
  weightList.reserve(directed.size() / 2 + vertexCount);
  narrow = true;
  for (std::size_t i = 0; i < vertexCount; ++i) {
    auto begin = directed.begin() + counts[i];
    auto end = directed.begin() + counts[i + 1];
    std::sort(begin, end, [](const Directed& a, const Directed& b) { return a.column < b.column; });
    for (auto it = begin; it != end;) {
      const std::uint32_t column = it->column;
      double weight = 0.0;
      for (; it != end && it->column == column; ++it) {
        weight += it->weight;
      }
      columns.push_back(column);
      weightList.push_back(static_cast<float>(weight));
      const std::int64_t offset = std::int64_t(column) - std::int64_t(i);
      narrow = narrow && offset >= INT16_MIN && offset <= INT16_MAX;
    }
    offsets[i + 1] = static_cast<std::uint32_t>(columns.size());
    narrow = narrow && offsets[i + 1] - offsets[i] <= UINT8_MAX;
  }
  weightList.shrink_to_fit();
  if (narrow) {
    narrowColumns.resize(columns.size());
    lengths.resize(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i) {
      lengths[i] = static_cast<std::uint8_t>(offsets[i + 1] - offsets[i]);
      for (std::uint32_t k = offsets[i]; k < offsets[i + 1]; ++k) {
        narrowColumns[k] = static_cast<std::int16_t>(std::int64_t(columns[k]) - std::int64_t(i));
      }
    }
  } else {
    wideColumns = std::move(columns);
  }
}

std::vector<CotanLaplacian::Entry> CotanLaplacian::row(std::size_t i) const {
  std::vector<Entry> entries;
  for (std::uint32_t k = offsets[i]; k < offsets[i + 1]; ++k) {
    const std::int64_t column = narrow ? std::int64_t(i) + narrowColumns[k] : std::int64_t(wideColumns[k]);
    entries.push_back({static_cast<std::uint32_t>(column), weightList[k]});
  }
  return entries;
}

float CotanLaplacian::applyRow(std::size_t i, const float* u) const {
  float sum = 0.0f;
  for (const Entry& entry : row(i)) {
    sum += entry.weight * (u[entry.column] - u[i]);
  }
  return sum;
}
