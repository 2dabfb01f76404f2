// Recovery copies: while the project has unsaved changes a copy is written every minute, and a copy
// that a run left behind (it crashed or was killed) is offered at the next start.
#include <imgui.h>

#include <system_error>
#include <utility>

#include "file/replace_file.h"
#include "node/node_view.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kRecoveryPopup = "Recovery copy";

}  // namespace

void NodeView::keepRecoveryCopy() {
  if (!hasUnsavedChanges() || !offeredRecovery.empty()) {
    // Nothing to keep, or the copy of an earlier run is still waiting for its answer.
    recoveryDue.reset();
    return;
  }
  const Clock::time_point now = clock();
  if (!recoveryDue) {
    recoveryDue = now + recoveryInterval;
    return;
  }
  if (now < *recoveryDue) {
    return;
  }
  recoveryDue = now + recoveryInterval;
  const fs::path path = recoveryPath(projectFile);
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (edits.revision() == recoveredRevision) {
    return;  // the copy holds this revision already
  }
  const std::string text = formatProject(*nodes, nodePositions(), fs::absolute(path).parent_path());
  if (replaceFile(path.string(), text)) {
    recoveredRevision = edits.revision();
  } else {
    message = "Could not write the recovery copy " + path.string() + ".";
  }
}

void NodeView::dropRecoveryCopy() {
  recoveryDue.reset();
  recoveredRevision = 0;
  if (!offeredRecovery.empty()) {
    return;  // a copy of an earlier run goes only when its question is answered
  }
  std::error_code ignored;
  fs::remove(recoveryPath(projectFile), ignored);
}

void NodeView::offerRecovery() {
  const fs::path path = recoveryPath(projectFile);
  std::error_code error;
  if (fs::is_regular_file(path, error)) {
    offeredRecovery = path;
  }
}

void NodeView::drawRecoveryPopup() {
  // A modal question opens once the other windows exist: one appearing behind it would have to take
  // the focus it holds.
  if (offeredRecovery.empty() || firstFrame) {
    return;
  }
  if (!ImGui::IsPopupOpen(kRecoveryPopup)) {
    ImGui::OpenPopup(kRecoveryPopup);
  }
  if (!ImGui::BeginPopupModal(kRecoveryPopup, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
    return;
  }
  const std::string project = projectFile.empty() ? "a new project" : projectFile.filename().string();
  ImGui::Text("Orvessa ended without saving %s.", project.c_str());
  ImGui::TextUnformatted("A recovery copy of the unsaved changes was kept.");
  const bool restore = ImGui::Button("Restore");
  ImGui::SameLine();
  const bool discard = ImGui::Button("Discard");
  if (restore || discard) {
    const fs::path copy = std::exchange(offeredRecovery, fs::path());
    ImGui::CloseCurrentPopup();
    if (discard) {
      std::error_code ignored;
      fs::remove(copy, ignored);
    } else if (ProjectLoad opened = loadProject(copy, lent); opened.graph) {
      const fs::path file = projectFile;
      replaceGraph(std::move(opened.graph), opened.positions);
      projectFile = file;
      // Restored work is in no file until it is saved, however the file compares.
      edits.markNeverSaved();
      message = "Restored the recovery copy.";
    } else {
      // Kept on disk for a look; this run goes on with what it has.
      const std::string why = opened.message.substr(0, opened.message.find('\n'));
      message = "Could not restore the recovery copy: " + why;
    }
  }
  ImGui::EndPopup();
}
