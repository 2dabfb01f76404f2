// ColorTextureNode ("Color texture"): shows the mesh painted with one colour per vertex and, on
// "Save", renders those colours over the mesh's texture coordinates into a square image of the
// chosen size and writes it as a PNG file, optionally with the painted islands grown by a padding.
#pragma once

#include <array>
#include <cstdint>

#include "output/mesh_colors_output_node.h"
#include "output/texture_saver.h"

class ColorTextureNode : public MeshColorsOutputNode {
 public:
  // The sizes offered, in pixels per side.
  static constexpr std::array<std::int32_t, 5> sizes = {256, 512, 1024, 2048, 4096};

  // Without a saver maker (no window, so no GPU to render with) "Save" explains that it cannot save.
  explicit ColorTextureNode(int& nextId, const TextureSaverMaker& makeSaver = {});

  // Starts saving the drawable to pngPathFor(path); nothing without a drawable or a saver. Whether
  // it started.
  bool save();
  bool isSaving() const { return saver && saver->isSaving(); }
  // While a save is in flight, soon: its steps arrive as GPU callbacks, which only a frame delivers,
  // so the loop must not sleep until input.
  std::optional<std::chrono::steady_clock::time_point> nextChange(
      std::chrono::steady_clock::time_point now) const override;

  // How often a frame looks for the callbacks of a save in flight.
  static constexpr std::chrono::milliseconds kSavePoll{10};

  std::int32_t size = 512;
  int padding = 0;  // 0 to kMaxSeamPadding pixels

 private:
  void saveFromPanel() override { save(); }
  bool canSave() const override { return !isSaving(); }

  // Reports into status, which the base holds; goes before the drawable it may still be rendering.
  std::unique_ptr<ITextureSaver> saver;
};
