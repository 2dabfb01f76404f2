// The diffusion step I + D L as an Eigen row-major sparse matrix: the library baseline the
// simulation benchmarks compare their own kernels with.
#pragma once

#include <vector>

#include <Eigen/SparseCore>

#include "diffusion/cotan_laplacian.h"

namespace bench {

inline Eigen::SparseMatrix<float, Eigen::RowMajor> eigenDiffusionStep(const CotanLaplacian& laplacian, float D) {
  const Eigen::Index n = static_cast<Eigen::Index>(laplacian.vertexCount());
  std::vector<Eigen::Triplet<float>> triplets;
  for (Eigen::Index i = 0; i < n; ++i) {
    float rowSum = 0.0f;
    for (const CotanLaplacian::Entry& entry : laplacian.row(i)) {
      triplets.emplace_back(i, entry.column, D * entry.weight);
      rowSum += entry.weight;
    }
    triplets.emplace_back(i, i, 1.0f - D * rowSum);
  }
  Eigen::SparseMatrix<float, Eigen::RowMajor> step(n, n);
  step.setFromTriplets(triplets.begin(), triplets.end());
  return step;
}

}  // namespace bench
