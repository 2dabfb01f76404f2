// The "Edit" menu of the "Nodes" window and its shortcuts: undo and redo, named by the edit they take.
#include <imgui.h>

#include <string>

#include "node/node_view.h"

namespace {

// GLFW's key code of a letter is its upper-case ASCII code (see the "File" shortcuts).
bool chord(char letter, bool shift) {
  const ImGuiIO& io = ImGui::GetIO();
  return io.KeyCtrl && io.KeyShift == shift && ImGui::IsKeyPressed(letter, false);
}

std::string label(const char* verb, const std::string& edit) {
  return edit.empty() ? std::string(verb) : std::string(verb) + " " + edit;
}

}  // namespace

void NodeView::drawEditMenu() {
  if (!ImGui::BeginMenu("Edit")) {
    return;
  }
  // The "###" ids keep each item one item while its label names another edit.
  if (ImGui::MenuItem((label("Undo", edits.undoName()) + "###undo").c_str(), "Ctrl+Z", false, edits.canUndo())) {
    undo();
  }
  if (ImGui::MenuItem((label("Redo", edits.redoName()) + "###redo").c_str(), "Ctrl+Shift+Z", false, edits.canRedo())) {
    redo();
  }
  ImGui::EndMenu();
}

void NodeView::handleEditShortcuts() {
  // A text field undoes its own typing, and a widget held down, a drag or a paint stroke is an edit
  // still in progress.
  if (ImGui::GetIO().WantTextInput || ImGui::IsAnyItemActive() || ImGui::IsMouseDown(ImGuiMouseButton_Left) ||
      ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup)) {
    return;
  }
  if (chord('Z', false)) {
    undo();
  } else if (chord('Z', true) || chord('Y', false)) {
    redo();
  }
}
