// Opening project files: at once, or, for a project whose mesh is a large file, with the mesh loading
// on a worker while the open graph stays in use.
#include <imgui.h>

#include <system_error>
#include <utility>

#include "mesh/mesh_node.h"
#include "node/node_view.h"
#include "node_view_opening.h"
#include "window/dpi_handler.h"

namespace {

// The status is one line of the menu bar.
std::string oneLine(std::string text) {
  while (!text.empty() && text.back() == '\n') {
    text.pop_back();
  }
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) {
    text.replace(at, 1, "; ");
  }
  return text;
}

// A mesh file that MeshNode would load in the background too.
bool loadsInTheBackground(const std::filesystem::path& mesh) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(mesh, error);
  return !error && size > MeshNode::kForegroundBytes;
}

}  // namespace

bool NodeView::openProject(std::string_view typed, bool inBackground) {
  const std::filesystem::path path = projectPath(typed);
  std::string problem;
  std::optional<std::string> text = readProjectText(path, problem);
  if (!text) {
    message = oneLine("Could not open: " + problem);
    return false;
  }
  opening.reset();  // a newer request replaces one in progress
  const std::optional<std::filesystem::path> mesh =
      projectCustomMesh(*text, std::filesystem::absolute(path).parent_path());
  if (inBackground && mesh && loadsInTheBackground(*mesh)) {
    opening = std::make_unique<Opening>(
        Opening{path, std::move(*text), std::make_unique<MeshLoadJob>(mesh->string(), openingLoader)});
    message = "Opening " + path.filename().string() + "...";
    return true;
  }
  return finishOpening(path, parseProjectFile(path, *text, lent));
}

bool NodeView::finishOpening(const std::filesystem::path& path, ProjectLoad opened) {
  if (!opened.graph) {
    message = oneLine("Could not open: " + opened.message);
    return false;
  }
  replaceGraph(std::move(opened.graph), opened.positions);
  projectFile = path;
  message = oneLine("Opened " + path.filename().string() + (opened.message.empty() ? "." : ": " + opened.message));
  return true;
}

void NodeView::followOpening() {
  if (!opening || !opening->job->finished()) {
    return;
  }
  const std::unique_ptr<Opening> done = std::move(opening);
  MeshLoadOutcome outcome = done->job->take();
  finishOpening(done->file, parseProjectFile(done->file, done->text, lent, &outcome));
}

std::optional<NodeView::OpeningProgress> NodeView::openingProgress() const {
  if (!opening) {
    return std::nullopt;
  }
  const MeshLoadProgress progress = opening->job->progress();
  return OpeningProgress{opening->file.filename().string(), meshLoadPhaseLabel(progress.phase),
                         meshLoadFraction(progress)};
}

void NodeView::cancelOpening() {
  if (opening) {
    message = "Opening " + opening->file.filename().string() + " cancelled.";
    opening.reset();
  }
}

void NodeView::waitForOpening() {
  if (opening) {
    opening->job->wait();
    followOpening();
  }
}

std::optional<NodeView::Clock::time_point> NodeView::nextOpeningFrame(Clock::time_point now) const {
  // A few times a second for the bar; the worker wakes the loop when it is done.
  return opening ? std::optional(now + std::chrono::milliseconds(250)) : std::nullopt;
}

void NodeView::drawOpening() {
  const std::optional<OpeningProgress> progress = openingProgress();
  if (!progress) {
    return;
  }
  ImGui::Text("Opening %s: %s", progress->file.c_str(), progress->phase);
  ImGui::ProgressBar(progress->fraction, ImVec2(160.0f * DpiHandler::get().getScale(), 0.0f));
  if (ImGui::Button("Cancel##opening")) {
    cancelOpening();
  }
}
