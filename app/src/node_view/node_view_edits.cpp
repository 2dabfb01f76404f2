// Edits in the node view as commands: the watches that turn live widget edits into commands once each
// is complete, and undo and redo.
#include "node_view_edits.h"

#include <imgui.h>

#include "mesh/mesh_node.h"
#include "weights/paint_node.h"

namespace ed = norvale::node_editor;

namespace {

// Runs `body` with the view's editor current.
template <class Body>
auto withEditor(ed::EditorContext* editor, Body&& body) {
  ed::EditorContext* previous = ed::currentEditor();
  ed::setCurrentEditor(editor);
  struct Restore {
    ed::EditorContext* previous;
    ~Restore() { ed::setCurrentEditor(previous); }
  } restore{previous};
  return body();
}

MeshChoice shownMesh(const MeshNode& mesh) {
  MeshChoice choice;
  choice.customPath = mesh.shownCustomPath;
  for (std::size_t i = 0; i < MeshNode::presetFiles.size() && choice.customPath.empty(); ++i) {
    if (mesh.currentFile == MeshNode::presetFiles[i]) {
      choice.preset = static_cast<int>(i);
    }
  }
  return choice;
}

// The mesh the node was last asked to show, which a load in progress shows once it is done.
MeshChoice requestedMesh(const MeshNode& mesh) {
  MeshChoice choice;
  if (mesh.useCustom) {
    choice.customPath = mesh.customPath;
  } else {
    choice.preset = mesh.selectedPreset;
  }
  return choice;
}

}  // namespace

glm::vec2 EditorPlaces::place(int nodeId) const {
  return withEditor(editor, [&] {
    const ImVec2 at = ed::getNodePosition(static_cast<std::uint64_t>(nodeId));
    return glm::vec2(at.x, at.y);
  });
}

void EditorPlaces::setPlace(int nodeId, glm::vec2 at) {
  withEditor(editor, [&] { ed::setNodePosition(static_cast<std::uint64_t>(nodeId), ImVec2(at.x, at.y)); });
}

glm::vec2 RememberedPlaces::place(int nodeId) const {
  const auto found = remembered.find(nodeId);
  return found != remembered.end() ? found->second : editor.place(nodeId);
}

Document NodeView::document() {
  return Document{*nodes, *places, lent};
}

void NodeView::undo() {
  step(&History::canUndo, &History::undo);
}

void NodeView::redo() {
  step(&History::canRedo, &History::redo);
}

void NodeView::step(bool (History::*possible)() const, void (History::*move)(Document&)) {
  if (!(edits.*possible)()) {
    return;
  }
  Document edited = document();
  (edits.*move)(edited);
  resyncWatches();
}

void NodeView::resyncWatches() {
  watch->parameters.reset();
  watch->places.clear();
  const NodeGraphStorage& storage = nodes->graph();
  for (NodeVertex v = 0; v < boost::num_vertices(storage); ++v) {
    watch->places[storage[v]->id] = places->place(storage[v]->id);
  }
  if (const auto* mesh = dynamic_cast<const MeshNode*>(rootNode)) {
    if (mesh->loadProgress()) {
      watch->awaitedMesh = requestedMesh(*mesh);
    } else {
      watch->mesh = shownMesh(*mesh);
    }
  }
}

void NodeView::watchParameters(Node* selected) {
  if (!watch->parameters && selected) {
    watch->parameters = EditWatch::ParameterWatch{selected->id, parameterState(*selected)};
  }
}

void NodeView::recordParameterEdit(Node* selected) {
  if (!watch->parameters) {
    return;
  }
  Node* node = nodes->findNode(watch->parameters->nodeId);
  if (!node) {
    watch->parameters.reset();
    return;
  }
  nlohmann::json after = parameterState(*node);
  if (node == selected && after != watch->parameters->before) {
    watch->parameters->changed = true;
  }
  // A slider dragged over many frames, or a number typed key by key, is one edit: it ends when the
  // widget lets go.
  if (ImGui::IsAnyItemActive() && node == selected) {
    return;
  }
  if (watch->parameters->changed && after != watch->parameters->before) {
    edits.record(parameterEdit(node->id, std::move(watch->parameters->before), std::move(after)));
  }
  watch->parameters.reset();
}

void NodeView::recordMoves() {
  const NodeGraphStorage& storage = nodes->graph();
  std::map<int, glm::vec2> current;
  for (NodeVertex v = 0; v < boost::num_vertices(storage); ++v) {
    current[storage[v]->id] = places->place(storage[v]->id);
  }
  // A drag is one edit, complete when the button is up.
  if (ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
    for (const auto& [id, at] : current) {
      watch->places.try_emplace(id, at);
    }
    return;
  }
  NodeMoves moves;
  for (const auto& [id, at] : current) {
    const auto known = watch->places.find(id);
    if (known != watch->places.end() && known->second != at) {
      moves[id] = {known->second, at};
    }
  }
  watch->places = std::move(current);
  if (!moves.empty()) {
    Document edited = document();
    edits.record(movedNodes(edited, std::move(moves)));
  }
}

void NodeView::recordStrokes() {
  const NodeGraphStorage& storage = nodes->graph();
  for (NodeVertex v = 0; v < boost::num_vertices(storage); ++v) {
    if (auto* paint = dynamic_cast<PaintNode*>(storage[v].get())) {
      if (std::optional<WeightsChange> stroke = paint->takeFinishedStroke()) {
        edits.record(paintStroke(paint->id, std::move(*stroke)));
      }
    }
  }
}

void NodeView::recordMeshChoice() {
  const auto* mesh = dynamic_cast<const MeshNode*>(rootNode);
  if (!mesh || mesh->loadProgress()) {
    return;  // the choice counts once its mesh is shown
  }
  const MeshChoice shown = shownMesh(*mesh);
  const std::optional<MeshChoice> awaited = std::exchange(watch->awaitedMesh, std::nullopt);
  if (!watch->mesh || awaited == shown) {
    watch->mesh = shown;
    return;
  }
  if (shown != *watch->mesh) {
    edits.record(meshChoice(*watch->mesh, shown));
    watch->mesh = shown;
  }
}

void NodeView::recordDeletion() {
  if (watch->deletedNodes.empty() && watch->deletedLinks.empty()) {
    return;
  }
  // The editor forgets a node as it deletes it: the command takes its place from before.
  RememberedPlaces remembered(*places, watch->deletedPlaces);
  Document edited{*nodes, remembered, lent};
  std::unique_ptr<Command> deletion =
      deletedNodes(edited, std::exchange(watch->deletedNodes, {}), std::exchange(watch->deletedLinks, {}));
  if (deletion) {
    edits.perform(std::move(deletion), edited);
  }
  watch->deletedPlaces.clear();
}
