/*
 * Base of the selection models: keeps a vertex selection and a mask of the same length over shared
 * mesh and per-vertex values, and refuses values whose count doesn't fit the mesh.
 */
#include "selection/selection_model.h"

#include <algorithm>
#include <stdexcept>

#include "mesh/per_vertex_check.h"

namespace {
const HalfEdgeMesh& checked(const HalfEdgeMesh& mesh, const std::vector<float>& values) {
  if (const std::string mismatch = perVertexMismatch(values.size(), mesh); !mismatch.empty()) {
    // Throwing here means no model is ever built on mismatched input.
    throw std::invalid_argument(mismatch);
  }
  return mesh;
}
}  // namespace

SelectionModel::SelectionModel(std::shared_ptr<const HalfEdgeMesh> meshShare,
                               std::shared_ptr<const std::vector<float>> valuesShare)
    : selection(checked(*meshShare, *valuesShare)),
      mask(valuesShare->size(), 0.0f),
      mesh(std::move(meshShare)),
      values(std::move(valuesShare)) {}

void SelectionModel::reset() {
  selection.clear();
  // The mask mirrors the selection: it is zeroed with it here, and select sets both, so mask[v] is
  // 1 exactly when v was selected since the last reset.
  std::fill(mask.begin(), mask.end(), 0.0f);
}

void SelectionModel::select(std::size_t vertex) {
  selection.set(vertex, true);
  mask[vertex] = 1.0f;
}
