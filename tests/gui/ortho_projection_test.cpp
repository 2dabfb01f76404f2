// The GUI projection maps the display rectangle onto clip space with y flipped (display y grows
// downwards), wherever the display starts.
#include <gtest/gtest.h>

#include <array>

#include "gui/ortho_projection.h"

namespace gui {
namespace {

// The clip-space (x, y, z) of display point (x, y), column-major matrix.
std::array<float, 3> project(const std::array<float, 16>& m, float x, float y) {
  const float w = m[3] * x + m[7] * y + m[15];
  return {(m[0] * x + m[4] * y + m[12]) / w, (m[1] * x + m[5] * y + m[13]) / w, (m[2] * x + m[6] * y + m[14]) / w};
}

struct ProjectionCase {
  const char* name;
  ImVec2 displayPos;
  ImVec2 displaySize;
  ImVec2 point;
  std::array<float, 3> expected;
};

const ProjectionCase kCases[] = {
    {"top left", {0, 0}, {64, 48}, {0, 0}, {-1, 1, 0.5f}},
    {"bottom right", {0, 0}, {64, 48}, {64, 48}, {1, -1, 0.5f}},
    {"centre", {0, 0}, {64, 48}, {32, 24}, {0, 0, 0.5f}},
    {"top right", {0, 0}, {64, 48}, {64, 0}, {1, 1, 0.5f}},
    {"moved display, top left", {100, 50}, {200, 100}, {100, 50}, {-1, 1, 0.5f}},
    {"moved display, bottom right", {100, 50}, {200, 100}, {300, 150}, {1, -1, 0.5f}},
};

TEST(OrthographicProjection, MapsDisplayCornersToClipSpace) {
  for (const ProjectionCase& row : kCases) {
    SCOPED_TRACE(row.name);
    const std::array<float, 3> clip =
        project(orthographicProjection(row.displayPos, row.displaySize), row.point.x, row.point.y);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(clip[axis], row.expected[axis], 1e-6f) << "axis " << axis;
    }
  }
}

}  // namespace
}  // namespace gui
