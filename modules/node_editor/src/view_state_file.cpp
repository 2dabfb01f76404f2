// The view state file: JSON text of pan, zoom and node positions, written atomically.
#include "node_editor/view_state_file.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "json.h"
#include "node_editor/view_transform.h"

namespace norvale::node_editor {

namespace {

constexpr int kFormatVersion = 1;

void appendNumber(std::string& out, float value) {
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, error == std::errc{} ? end : buffer);
}

void appendPair(std::string& out, Vec2 v) {
  out += '[';
  appendNumber(out, v.x);
  out += ", ";
  appendNumber(out, v.y);
  out += ']';
}

std::optional<float> finiteFloat(const json::Value* value) {
  const double* number = value ? value->number() : nullptr;
  if (!number || !std::isfinite(*number) || std::abs(*number) > std::numeric_limits<float>::max()) {
    return std::nullopt;
  }
  return static_cast<float>(*number);
}

std::optional<Vec2> pair(const json::Value* value) {
  const json::Array* items = value ? value->array() : nullptr;
  if (!items || items->size() != 2) {
    return std::nullopt;
  }
  auto x = finiteFloat(&(*items)[0]);
  auto y = finiteFloat(&(*items)[1]);
  if (!x || !y) {
    return std::nullopt;
  }
  return Vec2{*x, *y};
}

std::optional<NodeId> nodeId(std::string_view key) {
  std::uint64_t id = 0;
  auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
  if (error != std::errc{} || end != key.data() + key.size() || id == 0) {
    return std::nullopt;
  }
  return NodeId{id};
}

}  // namespace

std::string formatViewState(const ViewState& state) {
  std::string out = "{\n  \"version\": " + std::to_string(kFormatVersion) + ",\n  \"view\": {\"pan\": ";
  appendPair(out, state.pan);
  out += ", \"zoom\": ";
  appendNumber(out, state.zoom);
  out += "},\n  \"nodes\": {";
  const char* separator = "\n";
  for (const auto& [id, position] : state.nodePositions) {
    out += separator;
    out += "    \"" + std::to_string(id.get()) + "\": ";
    appendPair(out, position);
    separator = ",\n";
  }
  out += state.nodePositions.empty() ? "}\n}\n" : "\n  }\n}\n";
  return out;
}

std::optional<ViewState> parseViewState(std::string_view text) {
  auto root = json::parse(text);
  if (!root) {
    return std::nullopt;
  }
  const double* version = root->member("version") ? root->member("version")->number() : nullptr;
  const json::Value* view = root->member("view");
  const json::Value* nodes = root->member("nodes");
  if (!version || *version != kFormatVersion || !view || !nodes || !nodes->object()) {
    return std::nullopt;
  }
  ViewState state;
  auto pan = pair(view->member("pan"));
  auto zoom = finiteFloat(view->member("zoom"));
  if (!pan || !zoom || *zoom < kMinZoom || *zoom > kMaxZoom) {
    return std::nullopt;
  }
  state.pan = *pan;
  state.zoom = *zoom;
  for (const auto& [key, value] : *nodes->object()) {
    auto id = nodeId(key);
    auto position = pair(&value);
    if (!id || !position) {
      return std::nullopt;
    }
    state.nodePositions[*id] = *position;
  }
  return state;
}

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
