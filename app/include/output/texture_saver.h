// ITextureSaver: what renders a drawable's colours over its texture coordinates into a PNG file. The
// rendering needs the GPU, so only a program with a window has one; "Color texture" nodes ask it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class IDrawable;
class StatusMessage;

// The file a typed path is saved to: as typed when it ends in ".png" or ".PNG", else with ".png"
// appended (so "out.Png" becomes "out.Png.png").
std::string pngPathFor(const std::string& path);

class ITextureSaver {
 public:
  virtual ~ITextureSaver() = default;
  // Starts saving the drawable's colours as a size x size PNG at pngPathFor(path), islands grown by
  // padding pixels. Failures known at once go to the status the saver reports into; the rest follows
  // as the save goes on. Returns whether it started.
  virtual bool save(const std::string& path, const IDrawable& drawable, std::uint32_t size, int padding) = 0;
  virtual bool isSaving() const = 0;
};

// Makes the saver of one node, reporting into that node's status (which outlives the saver).
using TextureSaverMaker = std::function<std::unique_ptr<ITextureSaver>(StatusMessage& status)>;
