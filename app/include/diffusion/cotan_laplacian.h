// CotanLaplacian: the integrated cotangent Laplacian of a mesh, computed once and kept as compact
// rows, so that applying it is one pass of multiply-adds with no geometry and no lookups.
//
// Row i lists the neighbours j of merged vertex i with w_ij = (cot alpha_ij + cot beta_ij) / 2, the
// cotangents of the angles opposite edge ij in its one or two triangles:
//
//   (L u)_i = sum_j w_ij (u_j - u_i)
//
// (differences rather than a diagonal term, so a constant maps to exactly zero)
// which is exactly what the per-triangle form (gradient, flux, divergence; see
// per_triangle_diffusion.h) adds up to. Weights depend on angles only, so the operator does not
// change with the mesh's scale. A triangle of zero area has no defined angles and contributes
// nothing. Building is linear in the triangle count (a sort per row); rows take 8 bytes an entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "mesh/elements/half_edge_mesh.h"

class CotanLaplacian {
 public:
  struct Entry {
    std::uint32_t column;
    float weight;
  };

  explicit CotanLaplacian(const HalfEdgeMesh& mesh);

  std::size_t vertexCount() const { return offsets.size() - 1; }
  std::span<const Entry> row(std::size_t i) const { return {entries.data() + offsets[i], offsets[i + 1] - offsets[i]}; }

  // (L u)_i for one row; u holds one value per merged vertex.
  float applyRow(std::size_t i, const float* u) const {
    const Entry* entry = entries.data() + offsets[i];
    const Entry* end = entries.data() + offsets[i + 1];
    const float center = u[i];
    float sum = 0.0f;
    for (; entry != end; ++entry) {
      sum += entry->weight * (u[entry->column] - center);
    }
    return sum;
  }

  // Row offsets (vertexCount() + 1 of them) and entries, for kernels that walk the rows themselves.
  const std::vector<std::uint32_t>& rowOffsets() const { return offsets; }
  const std::vector<Entry>& rowEntries() const { return entries; }

 private:
  std::vector<std::uint32_t> offsets;
  std::vector<Entry> entries;
};
