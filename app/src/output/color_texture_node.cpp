/*
 * Saves the incoming vertex colours as a square texture through a saver built once from the
 * constructor's maker. While a save is in flight, nextChange asks to be woken every kSavePoll
 * rather than deferring to the base class.
 */
#include "output/color_texture_node.h"

#include <algorithm>

#include "output/seam_padding.h"

ColorTextureNode::ColorTextureNode(int& nextId, const TextureSaverMaker& makeSaver)
    : MeshColorsOutputNode(nextId, "Color texture", glm::vec4(161.0f, 95.0f, 120.0f, 255.0f) / 255.0f) {
  // An empty maker leaves saver null, and save then reports the missing GPU in the status.
  if (makeSaver) {
    saver = makeSaver(status);
  }
}

bool ColorTextureNode::save() {
  if (!coloredDrawable) {
    return false;
  }
  if (!saver) {
    status.set(false, "Saving a texture needs a GPU to render it, and none could be started.");
    return false;
  }
  // The node refreshes its drawable only while selected: take the colours as they are now.
  coloredDrawable->refresh();
  // Padding is clamped to 0..kMaxSeamPadding whatever the field holds.
  return saver->save(path, *coloredDrawable, static_cast<std::uint32_t>(size), std::clamp(padding, 0, kMaxSeamPadding));
}

std::optional<std::chrono::steady_clock::time_point> ColorTextureNode::nextChange(
    std::chrono::steady_clock::time_point now) const {
  if (isSaving()) {
    return now + kSavePoll;
  }
  return MeshColorsOutputNode::nextChange(now);
}
