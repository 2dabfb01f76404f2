/*
 * Moves the graph's single selection between nodes, keeping each node's selected flag, the
 * selection listener and the change counter in step with the node editor's selection.
 */
#include <cassert>

#include "node/node_graph.h"

void NodeGraph::selectNode(Node* node) {
  assert(node && "selectNode needs a node");
  if (node != selected) {
    ++changes;
  }
  if (selected) {
    selected->setSelected(false);
  }
  selected = node;
  if (selectionListener) {
    // The listener hears before the node's flag is set, and it is called even when the same node
    // is selected again.
    selectionListener(node->id);
  }
  node->setSelected(true);
}

void NodeGraph::selectNode(int id) {
  if (Node* node = findNode(id)) {
    selectNode(node);
  }
}

bool NodeGraph::applyEditorSelection(std::span<const int> selectedIds) {
  if (selectedIds.empty()) {
    // An empty editor selection falls back to the root and never asks for narrowing.
    selectNode(root);
    return false;
  }
  if (selectedIds.size() == 1) {
    if (!selected || selectedIds[0] != selected->id) {
      selectNode(selectedIds[0]);
    }
    return false;
  }
  // Several nodes selected (a rectangle): keep only the second one the editor reported.
  selectNode(selectedIds[1]);
  // Returns true only here, where the editor holds more nodes than the graph keeps selected.
  return true;
}
