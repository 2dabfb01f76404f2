// The view state file: JSON text of pan, zoom and node positions, written atomically.
#include "node_editor/view_state_file.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "node_editor/view_transform.h"

namespace norvale::node_editor {

namespace {

// Numbers are floats here, so the file shows them as short as a float needs.
using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// Written into every file; a file with any other version is refused as a whole.
constexpr int kFormatVersion = 1;

// Integers and floats are accepted, and a value that is not finite as a float is refused.
std::optional<float> finiteFloat(const Json& value) {
  if (!value.is_number_float() && !value.is_number_integer()) {
    return std::nullopt;
  }
  const float number = value.get<float>();
  return std::isfinite(number) ? std::optional<float>(number) : std::nullopt;
}

// Exactly two finite numbers, or nothing.
std::optional<Vec2> pair(const Json& value) {
  if (!value.is_array() || value.size() != 2) {
    return std::nullopt;
  }
  auto x = finiteFloat(value[0]);
  auto y = finiteFloat(value[1]);
  if (!x || !y) {
    return std::nullopt;
  }
  return Vec2{*x, *y};
}

Json pairJson(Vec2 v) {
  return Json::array({v.x, v.y});
}

// The whole key must be a nonzero decimal: "12" gives 12, while "12a" and "0" are refused.
std::optional<NodeId> nodeId(std::string_view key) {
  std::uint64_t id = 0;
  auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
  if (error != std::errc{} || end != key.data() + key.size() || id == 0) {
    return std::nullopt;
  }
  return NodeId{id};
}

// All or nothing: a zoom outside kMinZoom to kMaxZoom or one bad node entry refuses the whole
// file.
std::optional<ViewState> readViewState(const Json& root) {
  if (!root.is_object() || !root.contains("version") || !root.contains("view") || !root.contains("nodes")) {
    return std::nullopt;
  }
  const Json& version = root["version"];
  const Json& view = root["view"];
  const Json& nodes = root["nodes"];
  if (!version.is_number_integer() || version.get<std::int64_t>() != kFormatVersion || !view.is_object() ||
      !nodes.is_object() || !view.contains("pan") || !view.contains("zoom")) {
    return std::nullopt;
  }
  ViewState state;
  auto pan = pair(view["pan"]);
  auto zoom = finiteFloat(view["zoom"]);
  if (!pan || !zoom || *zoom < kMinZoom || *zoom > kMaxZoom) {
    return std::nullopt;
  }
  state.pan = *pan;
  state.zoom = *zoom;
  for (const auto& [key, value] : nodes.items()) {
    auto id = nodeId(key);
    auto position = pair(value);
    if (!id || !position) {
      return std::nullopt;
    }
    state.nodePositions[*id] = *position;
  }
  return state;
}

}  // namespace

// Ids become decimal keys, indented by two, with a final newline.
std::string formatViewState(const ViewState& state) {
  Json nodes = Json::object();
  for (const auto& [id, position] : state.nodePositions) {
    nodes[std::to_string(id.get())] = pairJson(position);
  }
  const Json root = {
      {"version", kFormatVersion}, {"view", {{"pan", pairJson(state.pan)}, {"zoom", state.zoom}}}, {"nodes", nodes}};
  return root.dump(2) + "\n";
}

// With exceptions off, a parse error yields a discarded value instead of throwing.
std::optional<ViewState> parseViewState(std::string_view text) {
  // Without exceptions: a damaged file is simply not a view state.
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    return std::nullopt;
  }
  return readViewState(root);
}

// The whole file is read into memory; a file that cannot be opened gives nothing.
std::optional<ViewState> loadViewState(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) {
    return std::nullopt;
  }
  return parseViewState(text.str());
}

// The text is written to a file with ".tmp" added to the name and then renamed over the target, so
// the target holds either the old text or the whole new text. On failure the temporary file is
// removed and false is returned.
bool saveViewState(const std::filesystem::path& path, const ViewState& state) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << formatViewState(state);
    file.close();
    if (!file) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace norvale::node_editor
