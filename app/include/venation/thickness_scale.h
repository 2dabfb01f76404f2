// ThicknessScale: where a vein's thickness lies between the thinnest and the thickest, 0 to 1.
// While every vein still has the newest thickness the range is empty and every vein counts as
// the thinnest.
#pragma once

#include <algorithm>

class ThicknessScale {
 public:
  ThicknessScale(float minThickness, float maxThickness) : min(minThickness), max(maxThickness) {}

  bool empty() const { return !(max > min); }
  // 0 for the thinnest, 1 for the thickest, clamped: the newest thickness may be edited above
  // what the veins have grown to.
  float fraction(float thickness) const {
    return empty() ? 0.0f : std::clamp((thickness - min) / (max - min), 0.0f, 1.0f);
  }
  // How strongly a vein of this thickness keeps its distance: 1 for the thinnest, 0 for the
  // thickest, 1 while the range is empty.
  float weight(float thickness) const { return empty() ? 1.0f : (max - thickness) / (max - min); }

 private:
  float min;
  float max;
};
