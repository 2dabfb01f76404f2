/*
 * Gives the path with ".png" appended unless it already ends in ".png" or ".PNG".
 */
#include "output/texture_saver.h"

std::string pngPathFor(const std::string& path) {
  if (path.ends_with(".png") || path.ends_with(".PNG")) {
    return path;
  }
  return path + ".png";
}
