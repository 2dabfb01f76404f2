#include "weights/paint_drawable.h"

namespace {

const glm::vec3 kDarkGrey(0.15f, 0.15f, 0.15f);
const glm::vec3 kRed(1.0f, 0.0f, 0.0f);

}  // namespace

PaintDrawable::PaintDrawable(const Paint& paint, Mesh* mesh, const PaintParams& params)
    : VertexValuesDrawable(&paint.weights, mesh, true, kDarkGrey, kRed), params(params) {
  // The base's first refresh scaled by its own maximum; show the weights on this node's scale at once.
  refresh();
}
