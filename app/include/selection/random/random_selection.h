// RandomSelection: draws vertices at random, accepting vertex i with the probability given by its
// input value, until "vertices" are selected or "max fails" draws have been rejected.
#pragma once

#include <cstdint>
#include <random>

#include "selection/selection_model.h"
#include "selection/selection_params.h"

class RandomSelection : public SelectionModel {
 public:
  // Computes at once. params must outlive the model (the node owns both).
  RandomSelection(std::shared_ptr<const HalfEdgeMesh> mesh, std::shared_ptr<const std::vector<float>> acceptance,
                  const RandomSelectionParams& params);

  // Empties the selection, then draws a vertex and a number r in [0, 1) and accepts the vertex when
  // its value is greater than r, until min("vertices", vertex count) are selected or more than
  // "max fails" draws were rejected. Values of 1 or more are always accepted, of 0 or less never.
  // Every call starts the minimal standard generator afresh from "seed": the same seed, values and
  // parameters select the same vertices.
  void compute() override;

  // Rejected draws of the last compute.
  std::uint64_t failedDraws() const { return failures; }

 private:
  const RandomSelectionParams& params;
  std::minstd_rand engine;  // multiplier 48271, modulus 2147483647
  std::uniform_real_distribution<float> acceptanceDraw{0.0f, 1.0f};
  std::uniform_int_distribution<std::size_t> vertexDraw;
  std::uint64_t failures = 0;
};
