/*
 * Saves and restores the file settings of output nodes: the path they all share, the colored
 * mesh's PLY format, and the texture's size and padding. Restoring first checks that the node
 * saves files, that the settings form an object and that every name belongs to this node's kind.
 * It then sets each value that is present. Settings missing from the file leave the node's values
 * as they were.
 */
#include "project_outputs.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "output/color_texture_node.h"
#include "output/colored_mesh_node.h"
#include "output/mesh_colors_output_node.h"
#include "output/seam_padding.h"
#include "project/project_parameters.h"

using nlohmann::json;

json saveOutputSettings(Node& node) {
  auto* output = dynamic_cast<MeshColorsOutputNode*>(&node);
  if (!output) {
    return json::object();
  }
  json saved = {{"path", output->path}};
  if (auto* coloredMesh = dynamic_cast<ColoredMeshNode*>(output)) {
    // The format is saved as the key at the enum's index, so kColoredMeshFormatKeys must list its
    // keys in the enum's order; restoreFormat maps them back the same way.
    saved["format"] = kColoredMeshFormatKeys[static_cast<std::size_t>(coloredMesh->format)];
  }
  if (auto* texture = dynamic_cast<ColorTextureNode*>(output)) {
    saved["size"] = texture->size;
    saved["padding"] = texture->padding;
  }
  return saved;
}

namespace {

// A whole number from the file: its value for comparisons (one beyond the signed 64-bit range compares
// as the largest) and its text as written, so that a message never shows a wrapped number.
struct WholeNumber {
  std::int64_t value;
  std::string text;
};

WholeNumber wholeNumber(const json& saved, const std::string& name) {
  if (!saved.is_number_integer()) {
    throw ProjectError(name + " is not a whole number");
  }
  constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
  // An unsigned value above the int64 maximum would wrap in get<int64_t>, so it is replaced by the
  // largest value, which no offered size matches and which padding clamps down; messages still
  // show the dumped text.
  const bool beyond = saved.is_number_unsigned() && saved.get<std::uint64_t>() > static_cast<std::uint64_t>(kLargest);
  return {beyond ? kLargest : saved.get<std::int64_t>(), saved.dump()};
}

void restoreTexture(ColorTextureNode& texture, const json& saved, const std::string& where, std::string& notes) {
  if (saved.contains("size")) {
    const WholeNumber size = wholeNumber(saved["size"], where + ": texture size");
    const auto& offered = ColorTextureNode::sizes;
    // Only sizes in ColorTextureNode::sizes are accepted; any other size is an error that lists
    // them.
    const auto found = std::find(offered.begin(), offered.end(), size.value);
    if (found == offered.end()) {
      std::string list;
      for (const std::int32_t s : offered) {
        list += (list.empty() ? "" : ", ") + std::to_string(s);
      }
      throw ProjectError(where + ": texture size " + size.text + " is not one of " + list);
    }
    texture.size = *found;
  }
  if (saved.contains("padding")) {
    const WholeNumber padding = wholeNumber(saved["padding"], where + ": texture padding");
    // Padding is clamped rather than refused: -3 becomes 0 and a note reports the change.
    texture.padding = static_cast<int>(std::clamp<std::int64_t>(padding.value, 0, kMaxSeamPadding));
    if (texture.padding != padding.value) {
      notes += where + ": texture padding " + padding.text + " is out of its bounds [0, " +
               std::to_string(kMaxSeamPadding) + "]; set to " + std::to_string(texture.padding) + "\n";
    }
  }
}

// Files from before the choice of format have none and keep ASCII with float colours.
void restoreFormat(ColoredMeshNode& node, const json& saved, const std::string& where) {
  const auto& keys = kColoredMeshFormatKeys;
  // A format that is not a string also reaches the error, and dump shows it as it was written.
  const auto found = saved.is_string() ? std::find(keys.begin(), keys.end(), saved.get<std::string>()) : keys.end();
  if (found == keys.end()) {
    throw ProjectError(where + ": PLY format " + saved.dump() + " is not \"ascii\" or \"binary\"");
  }
  node.format = static_cast<ColoredMeshFormat>(found - keys.begin());
}

}  // namespace

void restoreOutputSettings(Node& node, const json& saved, const std::string& where, std::string& notes) {
  auto* output = dynamic_cast<MeshColorsOutputNode*>(&node);
  if (!output) {
    throw ProjectError(where + ": \"output\" settings, but the node saves no file");
  }
  if (!saved.is_object()) {
    throw ProjectError(where + ": \"output\" is not an object");
  }
  auto* texture = dynamic_cast<ColorTextureNode*>(output);
  auto* coloredMesh = dynamic_cast<ColoredMeshNode*>(output);
  for (const auto& [name, value] : saved.items()) {
    // Every name is checked before any value is set, so an unknown name leaves the node unchanged.
    const bool known =
        name == "path" || (texture && (name == "size" || name == "padding")) || (coloredMesh && name == "format");
    if (!known) {
      throw ProjectError(where + ": unknown output setting \"" + name + "\"");
    }
  }
  if (saved.contains("path")) {
    if (!saved["path"].is_string()) {
      throw ProjectError(where + ": output path is not text");
    }
    output->path = saved["path"].get<std::string>();
  }
  if (texture) {
    restoreTexture(*texture, saved, where, notes);
  }
  // A colored mesh with no "format" keeps its current format.
  if (coloredMesh && saved.contains("format")) {
    restoreFormat(*coloredMesh, saved["format"], where);
  }
}
