// CotanLaplacian: the integrated cotangent Laplacian of a mesh, computed once and kept as compact
// rows, so that applying it is one pass of multiply-adds with no geometry and no lookups.
//
// Row i lists the neighbours j of merged vertex i with w_ij = (cot alpha_ij + cot beta_ij) / 2, the
// cotangents of the angles opposite edge ij in its one or two triangles:
//
//   (L u)_i = sum_j w_ij (u_j - u_i)
//
// which is what the per-triangle form (gradient, flux, divergence; see per_triangle_diffusion.h) adds up to. Weights
// depend on angles only, so the operator does not change with the mesh's scale. A triangle of zero
// area has no defined angles and contributes nothing.
//
// Storage, for kernels that are bound by memory traffic on big meshes: weights and columns in
// separate arrays, no diagonal; the columns as 16-bit offsets from the row and the row lengths as
// bytes when every neighbour lies within 32767 places of its vertex (meshes stored in a sweeping
// order, as loaders and mesh generators produce them) and no vertex has 256 neighbours, else as
// 32-bit indices and row starts. Building is linear in the triangle count (a sort per row).
//
// Stability. An explicit step u += s L u (s = D, or dt x D inside the midpoint method) stays bounded
// only while s times the largest eigenvalue of -L is below 2. That eigenvalue depends on the mesh's
// angles alone (thin triangles make it large); it is estimated once, at construction, and
// stableSubSteps says into how many equal parts a step must be cut to stay well inside the limit.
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

  // Storages of the rows' extents and columns. Kernels index relative to origin(x, row): with
  // 16-bit offsets the origin is the row's own entry, so a neighbour is one sign-extending load away.
  // The compact storage also keeps each row's length in one byte, since a kernel walks the rows in
  // order and only needs to know where the current one ends.
  struct WideColumns {
    const std::uint32_t* starts;  // row i is [starts[i], starts[i + 1])
    const std::uint32_t* columns;
    std::size_t rowEnd(std::size_t row, std::size_t /*begin*/) const { return starts[row + 1]; }
    template <class T>
    const T* origin(const T* x, std::size_t /*row*/) const {
      return x;
    }
    std::size_t operator[](std::size_t k) const { return columns[k]; }
  };
  struct NarrowColumns {
    const std::uint8_t* lengths;
    const std::int16_t* offsets;
    std::size_t rowEnd(std::size_t row, std::size_t begin) const { return begin + lengths[row]; }
    template <class T>
    const T* origin(const T* x, std::size_t row) const {
      return x + row;
    }
    std::ptrdiff_t operator[](std::size_t k) const { return offsets[k]; }
  };

  // The rows as a kernel walks them, with the column storage of the operator.
  template <class Columns>
  struct Rows {
    std::size_t count;
    const float* weights;
    Columns columns;

    // Calls body(i, (L x)_i) for every row i in increasing order. T is float, or glm::vec2 for two
    // fields stored interleaved. No diagonal is stored: (L x)_i = sum_j w_ij (x_j - x_i), which is
    // exactly zero on a constant field and saves a stream the kernel would otherwise read.
    template <class T, class Body>
    void sweep(const T* x, Body&& body) const {
      std::size_t begin = 0;
      for (std::size_t i = 0; i < count; ++i) {
        const std::size_t end = columns.rowEnd(i, begin);
        body(i, apply(i, begin, end, x));
        begin = end;
      }
    }

    // One field: four entries per multiply-add, their values gathered into one register; two
    // partial sums, so consecutive multiply-adds do not wait on each other.
    float apply(std::size_t i, std::size_t k, std::size_t end, const float* x) const {
      const float* origin = columns.origin(x, i);
      const float centre = x[i];
      float total = 0.0f;
#if defined(__SSE2__)
      const __m128 centres = _mm_set1_ps(centre);
      __m128 sum = _mm_setzero_ps();
      for (; k + 4 <= end; k += 4) {
        const __m128 values =
            _mm_setr_ps(origin[columns[k]], origin[columns[k + 1]], origin[columns[k + 2]], origin[columns[k + 3]]);
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(&weights[k]), _mm_sub_ps(values, centres)));
      }
      const __m128 pairs = _mm_add_ps(sum, _mm_movehl_ps(sum, sum));
      total = _mm_cvtss_f32(_mm_add_ss(pairs, _mm_shuffle_ps(pairs, pairs, 1)));
#endif
      float odd = 0.0f;
      for (; k + 1 < end; k += 2) {
        total += weights[k] * (origin[columns[k]] - centre);
        odd += weights[k + 1] * (origin[columns[k + 1]] - centre);
      }
      if (k < end) {
        total += weights[k] * (origin[columns[k]] - centre);
      }
      return total + odd;
    }

    // Two fields stored interleaved, (x, y) per vertex: two entries per multiply-add of four lanes,
    // so both fields cost about what one costs with the scalar form.
    glm::vec2 apply(std::size_t i, std::size_t k, std::size_t end, const glm::vec2* xy) const {
      const glm::vec2* origin = columns.origin(xy, i);
      const glm::vec2 centre = xy[i];
      glm::vec2 total(0.0f);
#if defined(__SSE2__)
      const __m128 centreLow = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&xy[i]));
      const __m128 centres = _mm_movelh_ps(centreLow, centreLow);
      __m128 sum = _mm_setzero_ps();
      for (; k + 1 < end; k += 2) {
        const __m128 values =
            _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&origin[columns[k]])),
                         reinterpret_cast<const __m64*>(&origin[columns[k + 1]]));
        // Two floats at any 4-byte address: loaded as a double they would have to be 8-byte aligned.
        const __m128 pair = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&weights[k]));
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_unpacklo_ps(pair, pair), _mm_sub_ps(values, centres)));
      }
      const __m128 folded = _mm_add_ps(sum, _mm_movehl_ps(sum, sum));
      total = glm::vec2(_mm_cvtss_f32(folded), _mm_cvtss_f32(_mm_shuffle_ps(folded, folded, 1)));
#endif
      for (; k < end; ++k) {
        total += weights[k] * (origin[columns[k]] - centre);
      }
      return total;
    }
  };
  // Calls kernel(rows) with Rows<NarrowColumns> or Rows<WideColumns>, so that one kernel body is
  // compiled for each storage.
  template <class Kernel>
  void visit(Kernel&& kernel) const {
    if (narrow) {
      kernel(
          Rows<NarrowColumns>{vertexCount(), weightList.data(), NarrowColumns{lengths.data(), narrowColumns.data()}});
    } else {
      kernel(Rows<WideColumns>{vertexCount(), weightList.data(), WideColumns{offsets.data(), wideColumns.data()}});
    }
  }
  // Whether the rows are kept in the compact storage (every row under 256 entries, every
  // neighbour within 32767 places of its vertex).
  bool hasNarrowColumns() const {
    return narrow;
  }

  // (L u)_i for one row; u holds one value per merged vertex. For tests and checks.
  float applyRow(std::size_t i, const float* u) const;

  // The largest eigenvalue of -L, estimated from below by power iteration from a fixed start (the
  // same in every process), to within a few percent.
  double largestEigenvalue() const {
    return largest;
  }
  // The explicit step sizes s x |lambda| may reach (2 is the edge of stability), with room for the
  // estimate's error.
  static constexpr double kStableStep = 1.8;
  // The smallest k for which k steps of size `scale` / k are stable: 1 wherever a single step is.
  int stableSubSteps(double scale) const;

 private:
  static double estimateLargestEigenvalue(const CotanLaplacian& laplacian);

  std::vector<std::uint32_t> offsets;  // row starts, for set-up and the wide storage
  std::vector<float> weightList;
  std::vector<std::uint8_t> lengths;
  std::vector<std::int16_t> narrowColumns;
  std::vector<std::uint32_t> wideColumns;
  bool narrow = false;
  double largest = 0.0;
};
