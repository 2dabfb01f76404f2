/*
 * Saves and restores the settings of nodes that write a file. Every MeshColorsOutputNode has a
 * "path", and a ColorTextureNode also has "size" and "padding". Restoring first checks that every
 * key is known for the node's type, so an unknown key throws before any setting changes. The size
 * must be one of ColorTextureNode::sizes or restoring throws; the padding is clamped into [0,
 * kMaxSeamPadding] with a note.
 */
#include "project_outputs.h"

#include <algorithm>

#include "output/color_texture_node.h"
#include "output/mesh_colors_output_node.h"
#include "project_parameters.h"
#include "texture_program/seam_padding.h"

using nlohmann::json;

// Returns an empty object for other nodes, which formatProject takes as nothing to save.
json saveOutputSettings(Node& node) {
  auto* output = dynamic_cast<MeshColorsOutputNode*>(&node);
  if (!output) {
    return json::object();
  }
  json saved = {{"path", output->path}};
  if (auto* texture = dynamic_cast<ColorTextureNode*>(output)) {
    saved["size"] = texture->size;
    saved["padding"] = texture->padding;
  }
  return saved;
}

namespace {

// is_number_integer rejects text and numbers with a fraction part, so "8" and 8.5 both throw.
int wholeNumber(const json& value, const std::string& name) {
  if (!value.is_number_integer()) {
    throw ProjectError(name + " is not a whole number");
  }
  return value.get<int>();
}

void restoreTexture(ColorTextureNode& texture, const json& saved, const std::string& where, std::string& notes) {
  if (saved.contains("size")) {
    const int size = wholeNumber(saved["size"], where + ": texture size");
    const auto& offered = ColorTextureNode::sizes;
    // A size outside the offered list throws, and the message lists each offered size joined by ",
    // ".
    if (std::find(offered.begin(), offered.end(), size) == offered.end()) {
      std::string list;
      for (const std::int32_t s : offered) {
        list += (list.empty() ? "" : ", ") + std::to_string(s);
      }
      throw ProjectError(where + ": texture size " + std::to_string(size) + " is not one of " + list);
    }
    texture.size = size;
  }
  if (saved.contains("padding")) {
    const int padding = wholeNumber(saved["padding"], where + ": texture padding");
    // Example: with padding -3 the node gets 0, and because 0 != -3 a note gives both values; a
    // padding inside the bounds adds no note.
    texture.padding = std::clamp(padding, 0, kMaxSeamPadding);
    if (texture.padding != padding) {
      notes += where + ": texture padding " + std::to_string(padding) + " is out of its bounds [0, " +
               std::to_string(kMaxSeamPadding) + "]; set to " + std::to_string(texture.padding) + "\n";
    }
  }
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
  // All keys are checked before anything is assigned, so one bad key leaves the node as it was.
  for (const auto& [name, value] : saved.items()) {
    const bool known = name == "path" || (texture && (name == "size" || name == "padding"));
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
  // Only a ColorTextureNode goes on to read size and padding; for other outputs those keys have
  // already thrown above.
  if (texture) {
    restoreTexture(*texture, saved, where, notes);
  }
}
