// CotanLaplacian: the integrated cotangent Laplacian of a mesh, computed once and kept as compact
// rows, so that applying it is one pass of multiply-adds with no geometry and no lookups.
//
// Row i lists the neighbours j of merged vertex i with w_ij = (cot alpha_ij + cot beta_ij) / 2, the
// cotangents of the angles opposite edge ij in its one or two triangles:
//
//   (L u)_i = sum_j w_ij u_j - d_i u_i,   d_i = sum_j w_ij
//
// which is what the per-triangle form (gradient, flux, divergence; see per_triangle_diffusion.h) adds up to. Weights
// depend on angles only, so the operator does not change with the mesh's scale. A triangle of zero
// area has no defined angles and contributes nothing.
//
// Storage, for kernels that are bound by memory traffic: weights and columns in separate arrays, and
// the columns as 16-bit offsets from the row when every neighbour lies within 32767 places of its
// vertex (meshes stored in a sweeping order, as loaders and mesh generators produce them), else as
// 32-bit indices. Building is linear in the triangle count (a sort per row).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "mesh/elements/half_edge_mesh.h"

class CotanLaplacian {
 public:
  explicit CotanLaplacian(const HalfEdgeMesh& mesh);

  std::size_t vertexCount() const { return offsets.size() - 1; }

  struct Entry {
    std::uint32_t column;
    float weight;
  };
  // Row i as (column, weight) entries in increasing column order. Allocates: for tests and set-up.
  std::vector<Entry> row(std::size_t i) const;

  // Column storages. Kernels index relative to origin(x, row): with 16-bit offsets the origin is
  // the row's own entry, so a neighbour is one sign-extending load away.
  struct WideColumns {
    const std::uint32_t* columns;
    template <class T>
    const T* origin(const T* x, std::size_t /*row*/) const {
      return x;
    }
    std::size_t operator[](std::size_t k) const { return columns[k]; }
  };
  struct NarrowColumns {
    const std::int16_t* offsets;
    template <class T>
    const T* origin(const T* x, std::size_t row) const {
      return x + row;
    }
    std::ptrdiff_t operator[](std::size_t k) const { return offsets[k]; }
  };

  // The rows as a kernel walks them, with the column storage of the operator.
  template <class Columns>
  struct Rows {
    const std::uint32_t* offsets;
    const float* weights;
    const float* diagonal;
    Columns columns;

    // (L x)_i. T is float, or a glm vector to apply the operator to several fields in one pass. Two
    // partial sums, so consecutive multiply-adds do not wait on each other; one multiply-add per
    // entry, the diagonal once per row.
    template <class T>
    T apply(std::size_t i, const T* x) const {
      const T* origin = columns.origin(x, i);
      T even = -diagonal[i] * x[i], odd(0.0f);
      std::size_t k = offsets[i];
      const std::size_t end = offsets[i + 1];
      for (; k + 1 < end; k += 2) {
        even += weights[k] * origin[columns[k]];
        odd += weights[k + 1] * origin[columns[k + 1]];
      }
      if (k < end) {
        even += weights[k] * origin[columns[k]];
      }
      return even + odd;
    }

    // Two fields stored interleaved, (x, y) per vertex: two entries per multiply-add of four lanes,
    // so both fields cost about what one costs with apply.
    glm::vec2 apply(std::size_t i, const glm::vec2* xy) const {
      const glm::vec2* origin = columns.origin(xy, i);
      std::size_t k = offsets[i];
      const std::size_t end = offsets[i + 1];
      glm::vec2 total(0.0f);
#if defined(__SSE2__)
      __m128 sum = _mm_setzero_ps();
      for (; k + 1 < end; k += 2) {
        const __m128 values =
            _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&origin[columns[k]])),
                         reinterpret_cast<const __m64*>(&origin[columns[k + 1]]));
        // Two floats at any 4-byte address: loaded as a double they would have to be 8-byte aligned.
        const __m128 pair = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&weights[k]));
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_unpacklo_ps(pair, pair), values));
      }
      const __m128 folded = _mm_add_ps(sum, _mm_movehl_ps(sum, sum));
      total = glm::vec2(_mm_cvtss_f32(folded), _mm_cvtss_f32(_mm_shuffle_ps(folded, folded, 1)));
#endif
      for (; k < end; ++k) {
        total += weights[k] * origin[columns[k]];
      }
      return total - diagonal[i] * xy[i];
    }
  };
  // Calls kernel(rows) with Rows<NarrowColumns> or Rows<WideColumns>, so that one kernel body is
  // compiled for each storage.
  template <class Kernel>
  void visit(Kernel&& kernel) const {
    if (narrow) {
      kernel(
          Rows<NarrowColumns>{offsets.data(), weightList.data(), rowSums.data(), NarrowColumns{narrowColumns.data()}});
    } else {
      kernel(Rows<WideColumns>{offsets.data(), weightList.data(), rowSums.data(), WideColumns{wideColumns.data()}});
    }
  }
  bool hasNarrowColumns() const {
    return narrow;
  }

  // (L u)_i for one row; u holds one value per merged vertex. For tests and checks.
  float applyRow(std::size_t i, const float* u) const;

 private:
  std::vector<std::uint32_t> offsets;
  std::vector<float> weightList;
  std::vector<float> rowSums;  // d_i, summed in double
  std::vector<std::int16_t> narrowColumns;
  std::vector<std::uint32_t> wideColumns;
  bool narrow = false;
};
