/*
 * Saves and restores a Paint node's painted weights under a node's "data". saveNodeData returns an
 * empty value for any other node, or for empty weights, so the writer leaves "data" out.
 * restoreNodeData throws for data on other nodes and for unknown keys. It skips weights whose
 * count differs from the mesh's vertex count, adding a note, and clamps values outside [0, 1].
 */
#include "project_node_data.h"

#include <algorithm>
#include <vector>

#include "node/version.h"
#include "project_arrays.h"
#include "project_parameters.h"
#include "weights/paint_node.h"

using nlohmann::json;

json saveNodeData(Node& node, ProjectText kind) {
  const auto* paint = dynamic_cast<const PaintNode*>(&node);
  if (paint == nullptr) {
    return {};
  }
  const std::vector<float>& weights = paint->weights();
  if (weights.empty()) {
    return {};  // never had a mesh: nothing painted
  }
  if (kind == ProjectText::Work) {
    // Work text stores only the count and a hash folded from seed 0, so a change to any weight
    // still changes the text.
    return {{"weights", {{"count", weights.size()}, {"hash", foldContents(0, weights)}}}};
  }
  return {{"weights", encodeFloats(weights)}};
}

void restoreNodeData(Node& node, const json& saved, std::size_t meshVertices, const std::string& where,
                     std::string& notes) {
  auto* paint = dynamic_cast<PaintNode*>(&node);
  if (paint == nullptr) {
    throw ProjectError(where + ": this kind of node keeps no \"data\"");
  }
  if (!saved.is_object()) {
    throw ProjectError(where + ": \"data\" is not an object");
  }
  for (const auto& [key, value] : saved.items()) {
    if (key != "weights") {
      throw ProjectError(where + ": unknown data \"" + key + "\"");
    }
    const std::string what = where + ": the painted weights";
    // The count is read before decoding, so an array that does not fit the mesh is never decoded.
    const std::size_t count = encodedCount(value, what);
    if (count != meshVertices) {
      notes += what + " (" + std::to_string(count) + ") do not fit the mesh's " + std::to_string(meshVertices) +
               " vertices; painting starts from 0\n";
      // The node is not given these weights; the note says painting starts from 0.
      continue;
    }
    std::vector<float> weights = decodeFloats(value, what);
    // Brushes keep weights in [0, 1]; an edited file may not.
    const auto outside = std::count_if(weights.begin(), weights.end(), [](float w) { return w < 0.0f || w > 1.0f; });
    // Example: {-0.2, 0.5, 1.3} gives outside = 2, becomes {0, 0.5, 1}, and the note says 2 were
    // brought into [0, 1].
    if (outside > 0) {
      for (float& w : weights) {
        w = std::clamp(w, 0.0f, 1.0f);
      }
      notes += what + ": " + std::to_string(outside) + " outside [0, 1] were brought into it\n";
    }
    paint->restoreWeights(std::move(weights));
  }
}
