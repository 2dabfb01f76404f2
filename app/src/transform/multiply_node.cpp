/*
 * Multiplies two per-vertex value arrays element by element into one output. Both arrays must
 * match the mesh's vertex count. Otherwise the output is cleared and the first mismatch message is
 * kept for the panel. The output vector and its drawable live across evaluations and are replaced
 * only when the mesh changes. The output version also folds in the values themselves.
 */
#include "transform/multiply_node.h"

#include <algorithm>
#include <utility>

#include "mesh/mesh.h"
#include "node/input_check.h"
#include "node/input_update.h"
#include "node/node_color.h"
#include "node/version.h"

namespace {
// Drawable colours for the lowest and highest product.
const glm::vec3 kLow(0.15f, 0.15f, 0.15f);
const glm::vec3 kHigh(1.0f, 0.0f, 0.0f);
}  // namespace

MultiplyNode::MultiplyNode(int& nextId) : Node(nextId++, "Multiply", nodeColor(NodeCategory::Values)) {
  declarePins(
      nextId,
      {{"mesh", PinType::Mesh}, {"vertex values a", PinType::VertexValues}, {"vertex values b", PinType::VertexValues}},
      {{"vertex values", PinType::VertexValues}});
}

void MultiplyNode::evaluate(InputUpdate& update) {
  Mesh* mesh = update.get<Mesh>("mesh");
  const auto* a = update.get<std::vector<float>>("vertex values a");
  const auto* b = update.get<std::vector<float>>("vertex values b");
  inputProblem.clear();
  if (mesh && a && b) {
    const std::size_t vertices = mesh->elements.vertices().size();
    // Only the first mismatch is kept, so when both inputs are wrong the message names input a.
    for (const auto& [name, input] : {std::pair{"vertex values a", a}, std::pair{"vertex values b", b}}) {
      if (auto mismatch = vertexCountMismatch(name, input->size(), vertices); mismatch && inputProblem.empty()) {
        inputProblem = *mismatch;
      }
    }
  }
  if (mesh == nullptr || a == nullptr || b == nullptr || !inputProblem.empty()) {
    valuesDrawable.reset();
    output.reset();
    clearOutputs();
    return;
  }
  const bool meshChanged = update.changed("mesh");
  // A fresh zeroed vector is published on the pin only when none exists or the mesh changed.
  // Otherwise the old one is overwritten in place.
  if (!output || meshChanged) {
    output = std::make_shared<std::vector<float>>(mesh->elements.vertices().size(), 0.0f);
    outputs[0].data = output;
  }
  // a and b were checked to match the vertex count, so both have exactly as many elements as
  // output.
  std::transform(a->begin(), a->end(), b->begin(), output->begin(), std::multiplies<float>());
  if (!valuesDrawable || meshChanged) {
    // The drawable points into output, so it must be rebuilt under the same conditions that
    // replace output.
    valuesDrawable = std::make_unique<VertexValuesDrawable>(output.get(), mesh, false, kLow, kHigh);
  }
}

void MultiplyNode::updateOutputVersions() {
  Node::updateOutputVersions();
  if (output) {
    // Folding the contents gives the output a new version when the products change even though the
    // inputs' versions are unchanged.
    outputs[0].version = foldContents(outputs[0].version, *output);
  }
}
