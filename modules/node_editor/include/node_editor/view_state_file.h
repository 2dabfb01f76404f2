// The editor's own view state (pan, zoom and node positions) and the file that keeps it between
// runs ("NodeEditor.json" by default).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "node_editor/geometry.h"
#include "node_editor/ids.h"

namespace norvale::node_editor {

struct ViewState {
  Vec2 pan;
  float zoom = 1.0f;
  std::map<NodeId, Vec2> nodePositions;  // canvas units, top-left corners
  friend bool operator==(const ViewState&, const ViewState&) = default;
};

// The JSON text of a view state.
std::string formatViewState(const ViewState& state);

// The view state in `text`, or nothing when the text is not a well-formed view state (bad JSON,
// missing or mistyped fields, non-finite numbers, zoom out of range, ids that are not positive
// integers): a damaged file is ignored as a whole rather than half-applied.
std::optional<ViewState> parseViewState(std::string_view text);

// Reads and parses the file; nothing when it is missing, unreadable or damaged.
std::optional<ViewState> loadViewState(const std::filesystem::path& path);

// Writes the file through a temporary file beside it and a rename, so that a crash or a full disk
// never leaves a half-written file in place. Returns false (and leaves the old file) on failure.
bool saveViewState(const std::filesystem::path& path, const ViewState& state);

}  // namespace norvale::node_editor
