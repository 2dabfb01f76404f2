/*
 * Picks vertices at random, keeping each drawn vertex only when its acceptance value beats a
 * second draw, until the wanted count is met or too many draws are refused. The selection depends
 * only on the seed and the inputs.
 */
#include "selection/random/random_selection.h"

#include <algorithm>

static_assert(std::minstd_rand::multiplier == 48271 && std::minstd_rand::modulus == 2147483647,
              "the minimal standard generator");

RandomSelection::RandomSelection(std::shared_ptr<const HalfEdgeMesh> mesh,
                                 std::shared_ptr<const std::vector<float>> acceptance,
                                 const RandomSelectionParams& params)
    : SelectionModel(std::move(mesh), std::move(acceptance)),
      params(params),
      vertexDraw(0, this->mesh->vertices().size() - 1) {
  compute();
}

void RandomSelection::compute() {
  reset();
  // Reseeding and resetting both distributions makes each compute with the same seed redraw the
  // same vertices.
  engine.seed(params.seed());
  acceptanceDraw.reset();
  vertexDraw.reset();
  const std::vector<float>& acceptance = *values;
  // Negative counts become zero and the target can't exceed the value count: 50 vertices wanted on
  // 30 values gives 30.
  const std::size_t target = std::min(static_cast<std::size_t>(std::max(params.vertices(), 0)), acceptance.size());
  // Widened, so "max fails" at the int maximum still ends.
  const std::uint64_t maxFails = static_cast<std::uint64_t>(std::max(params.maxFails(), 0));
  failures = 0;
  // Ends at the target or on failure number max fails + 1: max fails 0 stops at the first refusal.
  while (selection.size() < target && failures <= maxFails) {
    const std::size_t vertex = vertexDraw(engine);
    if (acceptance[vertex] > acceptanceDraw(engine)) {
      select(vertex);
    } else {
      ++failures;
    }
  }
}
