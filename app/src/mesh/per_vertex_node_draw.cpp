// ImGui part of PerVertexNode's panel.
#include <imgui.h>

#include "mesh/per_vertex_node.h"

bool PerVertexNode::drawParameters() {
  // Values are recomputed only when the base parameters changed, while the refusal is drawn every
  // frame.
  const bool changed = Node::drawParameters();
  if (changed) {
    recompute();
  }
  drawRefusal();
  return changed;
}

void PerVertexNode::drawRefusal() const {
  if (!refusalText.empty()) {
    ImGui::TextUnformatted(refusalText.c_str());
  }
}
