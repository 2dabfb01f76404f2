/*
 * Builds the cotangent Laplacian of a triangle mesh as a compressed sparse row operator. Each
 * triangle with area gives each of its edges half the cotangent of the opposite angle, in both
 * directions. The entries are bucketed by row with a counting sort, sorted and merged per column,
 * and stored as float weights. Columns are kept as 16-bit offsets from the row when every row fits
 * the narrow limits, and as 32-bit indices otherwise. The constructor ends by estimating the
 * largest eigenvalue, which stableSubSteps uses to split a time step.
 */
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
  // For corner m, a and b are the two edges leaving it, and dot over cross-length gives its
  // cotangent. A right angle gives 0, and each corner of an equilateral triangle gives about
  // 0.577.
  for (int m = 0; m < 3; ++m) {
    const glm::dvec3 a = glm::dvec3(p[(m + 1) % 3]) - glm::dvec3(p[m]);
    const glm::dvec3 b = glm::dvec3(p[(m + 2) % 3]) - glm::dvec3(p[m]);
    const double sine = glm::length(glm::cross(a, b));
    // The negated test also rejects a NaN length; one flat corner rejects the whole triangle.
    if (!(sine > 0.0)) {
      return false;
    }
    cot[m] = glm::dot(a, b) / sine;
  }
  return true;
}

// Power iterations for the largest eigenvalue: the Rayleigh quotient never overshoots, and after
// this many its shortfall is a few percent even where the top of the spectrum is crowded.
constexpr int kPowerIterations = 48;

}  // namespace

CotanLaplacian::CotanLaplacian(const HalfEdgeMesh& mesh) {
  const std::size_t vertexCount = mesh.vertices().size();
  // Indices are stored as uint32 and rows run to vertexCount + 1, so both must stay representable.
  if (vertexCount >= std::size_t(UINT32_MAX)) {
    throw std::invalid_argument("Mesh has too many vertices for the diffusion operator.");
  }
  // Two directed entries per corner, collected by row (counting sort), then merged per row.
  std::vector<std::uint32_t> counts(vertexCount + 1, 0);
  // A triangle that passed the area test, with its cotangents kept for the second pass.
  struct Corner {
    std::array<std::uint32_t, 3> vertex;
    std::array<double, 3> cot;
  };
  std::vector<Corner> corners;
  corners.reserve(mesh.triangles().size());
  for (const Triangle& triangle : mesh.triangles()) {
    Corner corner;
    // Degenerate triangles add no entries, so their edges are absent unless a neighbour supplies
    // them.
    if (!cornerCotangents(mesh.trianglePositions(triangle), corner.cot)) {
      continue;
    }
    for (int k = 0; k < 3; ++k) {
      corner.vertex[k] = static_cast<std::uint32_t>(mesh.vertexIndex(*triangle.vertex(k)));
      // Counts are shifted by one so that after the prefix sum counts[i] is where row i starts.
      counts[corner.vertex[k] + 1] += 2;
    }
    corners.push_back(corner);
  }
  // One triangle over vertices 0 to 2 gives counts [0,2,2,2], which becomes [0,2,4,6].
  for (std::size_t i = 0; i < vertexCount; ++i) {
    counts[i + 1] += counts[i];
  }
  struct Directed {
    std::uint32_t column;
    double weight;
  };
  std::vector<Directed> directed(counts[vertexCount]);
  // Per-row write cursors, starting at each row's first slot.
  std::vector<std::uint32_t> fill(counts.begin(), counts.end() - 1);
  for (const Corner& corner : corners) {
    for (int k = 0; k < 3; ++k) {
      // Edge (k, k+1) lies opposite corner k+2, edge (k, k+2) opposite corner k+1.
      const std::uint32_t i = corner.vertex[k];
      // The half cotangent from each triangle sharing an edge is summed in the merge below, giving
      // (cot α + cot β) / 2 for an interior edge.
      directed[fill[i]++] = {corner.vertex[(k + 1) % 3], 0.5 * corner.cot[(k + 2) % 3]};
      directed[fill[i]++] = {corner.vertex[(k + 2) % 3], 0.5 * corner.cot[(k + 1) % 3]};
    }
  }
  offsets.assign(vertexCount + 1, 0);
  std::vector<std::uint32_t> columns;
  // An interior edge appears twice in a row and merges to one entry, so half the directed count is
  // the usual size.
  columns.reserve(directed.size() / 2 + vertexCount);
  weightList.reserve(directed.size() / 2 + vertexCount);
  // Cleared by any entry or row that breaks the 16-bit offset or 8-bit length limit.
  narrow = true;
  for (std::size_t i = 0; i < vertexCount; ++i) {
    auto begin = directed.begin() + counts[i];
    auto end = directed.begin() + counts[i + 1];
    // Sorting makes the duplicate contributions for an edge adjacent, so the loop below can merge
    // them.
    std::sort(begin, end, [](const Directed& a, const Directed& b) { return a.column < b.column; });
    for (auto it = begin; it != end;) {
      const std::uint32_t column = it->column;
      double weight = 0.0;
      for (; it != end && it->column == column; ++it) {
        weight += it->weight;
      }
      columns.push_back(column);
      // The sum is taken in double and rounded to float only once.
      weightList.push_back(static_cast<float>(weight));
      const std::int64_t offset = std::int64_t(column) - std::int64_t(i);
      narrow = narrow && offset >= INT16_MIN && offset <= INT16_MAX;
    }
    offsets[i + 1] = static_cast<std::uint32_t>(columns.size());
    // Row lengths must fit the uint8 lengths array of the narrow form.
    narrow = narrow && offsets[i + 1] - offsets[i] <= UINT8_MAX;
  }
  weightList.shrink_to_fit();
  // Both forms share offsets and weightList; only the column storage differs.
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
  // Runs last because the estimate reads the finished storage through visit.
  largest = estimateLargestEigenvalue(*this);
}

// Power iteration on the negated operator. Each round takes the Rayleigh quotient xy/xx, keeps the
// largest seen, and normalises y into x.
double CotanLaplacian::estimateLargestEigenvalue(const CotanLaplacian& laplacian) {
  const std::size_t n = laplacian.vertexCount();
  std::vector<float> x(n), y(n);
  // A fixed pseudo-random start: it meets every eigenvector, and every process gets the same estimate.
  std::uint32_t seed = 0x2545f491u;
  for (float& value : x) {
    seed = seed * 1664525u + 1013904223u;
    // Shifting leaves 24 bits, and dividing by 2^24 maps them to [0, 1), so each start value lies
    // in [-0.5, 0.5).
    value = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
  }
  double estimate = 0.0;
  for (int iteration = 0; iteration < kPowerIterations; ++iteration) {
    laplacian.visit([&](const auto& rows) { rows.sweep(x.data(), [&](std::size_t i, float lx) { y[i] = -lx; }); });
    double xy = 0.0, xx = 0.0, yy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      xy += double(x[i]) * y[i];
      xx += double(x[i]) * x[i];
      yy += double(y[i]) * y[i];
    }
    if (!(xx > 0.0) || !(yy > 0.0) || !std::isfinite(yy)) {
      break;  // nothing but constants left (a mesh without edges), or weights beyond float's range
    }
    // Keeping the maximum makes the estimate never fall back between iterations.
    estimate = std::max(estimate, xy / xx);
    const double norm = 1.0 / std::sqrt(yy);
    for (std::size_t i = 0; i < n; ++i) {
      x[i] = static_cast<float>(y[i] * norm);
    }
  }
  return estimate;
}

// When scale·largest is 2.5 times kStableStep, ceil gives 3 sub-steps. Values of 1 or less, and
// NaN, give 1, and huge ones are clamped to INT32_MAX.
int CotanLaplacian::stableSubSteps(double scale) const {
  const double needed = std::ceil(scale * largest / kStableStep);
  if (!(needed > 1.0)) {
    return 1;
  }
  return needed < double(INT32_MAX) ? static_cast<int>(needed) : INT32_MAX;
}

// Narrow columns are signed offsets added to the row index.
std::vector<CotanLaplacian::Entry> CotanLaplacian::row(std::size_t i) const {
  std::vector<Entry> entries;
  for (std::uint32_t k = offsets[i]; k < offsets[i + 1]; ++k) {
    const std::int64_t column = narrow ? std::int64_t(i) + narrowColumns[k] : std::int64_t(wideColumns[k]);
    entries.push_back({static_cast<std::uint32_t>(column), weightList[k]});
  }
  return entries;
}

// Sums weight·(u[j] − u[i]) over row i, so a constant u gives 0.
float CotanLaplacian::applyRow(std::size_t i, const float* u) const {
  float sum = 0.0f;
  for (const Entry& entry : row(i)) {
    sum += entry.weight * (u[entry.column] - u[i]);
  }
  return sum;
}
