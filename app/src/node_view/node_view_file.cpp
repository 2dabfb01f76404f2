// The "File" menu of the "Nodes" window: new, open, save and save as, their shortcuts, and the popup
// in which a path is typed (there is no native file dialog).
#include <imgui.h>

#include <utility>

#include "mesh/mesh_node.h"
#include "node/node_view.h"
#include "node_view_edits.h"

namespace ed = norvale::node_editor;

namespace {

// Popup titles double as their ImGui ids, so opening and checking must use the same string.
constexpr const char* kPathPopup = "Project file";
constexpr const char* kDiscardPopup = "Unsaved changes";

// GLFW's key codes for letters are their upper-case ASCII codes, and the GLFW backend indexes
// ImGui's key states by them.
bool shortcut(char letter, bool shift) {
  // Ctrl must be held and Shift must match exactly, so Ctrl+S and Ctrl+Shift+S stay distinct; key
  // repeat is ignored.
  const ImGuiIO& io = ImGui::GetIO();
  return io.KeyCtrl && io.KeyShift == shift && ImGui::IsKeyPressed(letter, false);
}

}  // namespace

void NodeView::drawFileMenu() {
  if (!ImGui::BeginMenu("File")) {
    return;
  }
  // New and Open first ask about unsaved changes, while Save and Save as either write or ask for a
  // path.
  if (ImGui::MenuItem("New", "Ctrl+N")) {
    requestUnlessUnsaved(Replacement::New);
  }
  if (ImGui::MenuItem("Open...", "Ctrl+O")) {
    requestUnlessUnsaved(Replacement::Open);
  }
  if (ImGui::MenuItem("Save", "Ctrl+S")) {
    saveProject();
  }
  if (ImGui::MenuItem("Save as...", "Ctrl+Shift+S")) {
    pathRequest = PathRequest::SaveAs;
  }
  ImGui::EndMenu();
}

void NodeView::handleFileShortcuts() {
  // No shortcut acts while a path or discard request is pending, while either popup is open, or
  // while recovery is on offer, so a key cannot start a second request on top of the first.
  if (pathRequest != PathRequest::None || ImGui::IsPopupOpen(kPathPopup) || pendingReplacement != Replacement::None ||
      ImGui::IsPopupOpen(kDiscardPopup) || !offeredRecovery.empty()) {
    return;
  }
  if (shortcut('N', false)) {
    requestUnlessUnsaved(Replacement::New);
  } else if (shortcut('O', false)) {
    requestUnlessUnsaved(Replacement::Open);
  } else if (shortcut('S', false)) {
    saveProject();
  } else if (shortcut('S', true)) {
    pathRequest = PathRequest::SaveAs;
  }
}

void NodeView::requestUnlessUnsaved(Replacement replacement) {
  if (hasUnsavedChanges()) {
    pendingReplacement = replacement;  // asked first: the graph has work no file holds
  } else {
    replaceProject(replacement);
  }
}

bool NodeView::requestClose() {
  if (!hasUnsavedChanges()) {
    // With nothing unsaved, the recovery copy is dropped and the close is allowed at once;
    // otherwise the discard popup decides, and false is returned for now.
    dropRecoveryCopy();
    closeAllowed = true;
  } else {
    pendingReplacement = Replacement::Close;
  }
  return closeAllowed;
}

void NodeView::replaceProject(Replacement replacement) {
  // The changes were saved or are thrown away: their recovery copy goes with them.
  if (replacement != Replacement::None) {
    dropRecoveryCopy();
  }
  switch (replacement) {
    case Replacement::New:
      newProject();
      break;
    case Replacement::Open:
      // Open only asks for a path here; the project is opened once a path is confirmed in the
      // popup.
      pathRequest = PathRequest::Open;
      break;
    case Replacement::Close:
      closeAllowed = true;
      break;
    case Replacement::None:
      break;
  }
}

void NodeView::saveThen(Replacement replacement) {
  // With no file yet, the replacement waits in afterSave until Save as succeeds; a failed save
  // replaces nothing.
  if (projectFile.empty()) {
    afterSave = replacement;
    pathRequest = PathRequest::SaveAs;
  } else if (saveProject()) {
    replaceProject(replacement);
  }
}

void NodeView::drawDiscardPopup() {
  // The popup is opened from pendingReplacement on each frame until it shows, so a request made
  // earlier in the frame reaches it.
  if (pendingReplacement != Replacement::None && !ImGui::IsPopupOpen(kDiscardPopup)) {
    ImGui::OpenPopup(kDiscardPopup);
  }
  if (!ImGui::BeginPopup(kDiscardPopup)) {
    pendingReplacement = Replacement::None;  // closed from outside: nothing is discarded
    return;
  }
  ImGui::TextUnformatted("The project has unsaved changes.");
  const bool save = ImGui::Button("Save");
  ImGui::SameLine();
  const bool discard = ImGui::Button("Discard");
  ImGui::SameLine();
  const bool cancel = ImGui::Button("Cancel");
  if (save || discard || cancel) {
    // The request is cleared before acting, so a save that asks for a path does not reopen this
    // popup; Cancel only clears it.
    const Replacement replacement = pendingReplacement;
    pendingReplacement = Replacement::None;
    ImGui::CloseCurrentPopup();
    if (save) {
      saveThen(replacement);
    } else if (discard) {
      replaceProject(replacement);
    }
  }
  ImGui::EndPopup();
}

void NodeView::drawPathPopup() {
  if (pathRequest != PathRequest::None && !ImGui::IsPopupOpen(kPathPopup)) {
    // The field starts with the current file's path, cut to fit the buffer and always terminated:
    // a path longer than the buffer keeps only its first sizeof typedPath - 1 characters.
    const std::string current = projectFile.empty() ? std::string() : projectFile.string();
    current.copy(typedPath, sizeof typedPath - 1);
    typedPath[std::min(current.size(), sizeof typedPath - 1)] = '\0';
    ImGui::OpenPopup(kPathPopup);
  }
  if (!ImGui::BeginPopup(kPathPopup)) {
    pathRequest = PathRequest::None;
    afterSave = Replacement::None;  // closed from outside: nothing saved, nothing replaced
    return;
  }
  ImGui::TextUnformatted(pathRequest == PathRequest::Open ? "Open project:" : "Save project as:");
  if (ImGui::IsWindowAppearing()) {
    ImGui::SetKeyboardFocusHere();
  }
  const bool entered = ImGui::InputText("##path", typedPath, sizeof typedPath, ImGuiInputTextFlags_EnterReturnsTrue);
  const bool confirmed = ImGui::Button(pathRequest == PathRequest::Open ? "Open" : "Save") || entered;
  ImGui::SameLine();
  const bool cancelled = ImGui::Button("Cancel");
  // An empty path keeps the popup open; Enter and the button confirm alike.
  if (confirmed && typedPath[0] != '\0') {
    const PathRequest request = pathRequest;
    pathRequest = PathRequest::None;
    ImGui::CloseCurrentPopup();
    // afterSave is taken now, so a failed save drops the pending New, Open or Close instead of
    // leaving it for later.
    const Replacement then = std::exchange(afterSave, Replacement::None);
    if (request == PathRequest::Open) {
      openProject(typedPath, /*inBackground=*/true);
    } else if (saveProjectAs(typedPath)) {
      replaceProject(then);
    }
  } else if (cancelled) {
    pathRequest = PathRequest::None;
    afterSave = Replacement::None;
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

void NodeView::newProject() {
  // A new project is a graph holding only the mesh node, which is selected.
  auto fresh = std::make_unique<NodeGraph>();
  fresh->addNode<MeshNode>();
  fresh->selectNode(fresh->rootNode());
  replaceGraph(std::move(fresh), {});
  // Set after replaceGraph, which clears createdNode, so the new root is centred on the next draw.
  createdNode = rootNode;
  projectFile.clear();
  message = "New project.";
}

bool NodeView::saveProject() {
  // With no file, Save turns into Save as and returns false, since nothing is written in this
  // frame.
  if (projectFile.empty()) {
    pathRequest = PathRequest::SaveAs;
    return false;
  }
  return saveProjectAs(projectFile.string());
}

bool NodeView::saveProjectAs(std::string_view typed) {
  const std::filesystem::path path = projectPath(typed);
  const std::string problem = ::saveProject(path, *nodes, nodePositions());
  if (!problem.empty()) {
    message = "Could not save: " + problem;
    return false;
  }
  dropRecoveryCopy();  // of the file saved from, or of the unsaved project
  projectFile = path;
  dropRecoveryCopy();  // a stale one beside the file saved to
  edits.markSaved();
  message = "Saved " + path.filename().string() + ".";
  return true;
}

std::string NodeView::windowTitle() const {
  if (projectFile.empty()) {
    return hasUnsavedChanges() ? "Orvessa - unsaved project *" : "Orvessa";
  }
  return "Orvessa - " + projectFile.filename().string() + (hasUnsavedChanges() ? " *" : "");
}

NodePositions NodeView::nodePositions() const {
  NodePositions positions;
  // Before init or after release there is no editor, so no positions are saved.
  if (!editor) {
    return positions;
  }
  // The current editor is restored, since this may be called while another editor, or none, is
  // current.
  ed::EditorContext* previous = ed::currentEditor();
  ed::setCurrentEditor(editor.get());
  const NodeGraphStorage& storage = nodes->graph();
  for (NodeVertex v = 0; v < boost::num_vertices(storage); ++v) {
    const int id = storage[v]->id;
    const ImVec2 at = ed::getNodePosition(static_cast<std::uint64_t>(id));
    positions[id] = glm::vec2(at.x, at.y);
  }
  ed::setCurrentEditor(previous);
  return positions;
}

void NodeView::replaceGraph(std::unique_ptr<NodeGraph> graph, const NodePositions& positions) {
  // The old graph's nodes shut down here (a running simulation stops).
  nodes = std::move(graph);
  // rootNode and createdNode are reset here, because they point into the graph just dropped.
  rootNode = nodes->rootNode();
  createdNode = nullptr;
  pathRequest = PathRequest::None;
  // The listener is installed again, on the new graph.
  followSelection();
  if (editor) {
    ed::EditorContext* previous = ed::currentEditor();
    ed::setCurrentEditor(editor.get());
    ed::clearSelection();
    for (const auto& [id, position] : positions) {
      ed::setNodePosition(static_cast<std::uint64_t>(id), ImVec2(position.x, position.y));
    }
    ed::setCurrentEditor(previous);
  }
  // The editor selects what the graph has selected.
  nodes->selectNode(nodes->selectedNode());
  fitView = true;
  // The history and the watches start empty, because the old commands and watched state refer to
  // nodes of the dropped graph.
  edits.clear();
  watch = std::make_unique<EditWatch>();
}
