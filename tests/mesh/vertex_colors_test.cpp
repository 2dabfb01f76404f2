/*
 * Checks that colorByValue maps scalars linearly, without clamping, onto a low-to-high colour for
 * each attribute index. It also checks that spreadVertexColors copies per-vertex colours onto
 * every index, including seam duplicates.
 */
#include "mesh/vertex_colors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mesh/mesh_fixtures.h"

namespace {

const glm::vec3 kDarkGrey(0.15f, 0.15f, 0.15f);
const glm::vec3 kRed(1.0f, 0.0f, 0.0f);

// Compares each component within 1e-6, since the interpolated colours come from float arithmetic.
MATCHER_P(NearColor, expected, "") {
  return std::abs(arg.x - expected.x) < 1e-6f && std::abs(arg.y - expected.y) < 1e-6f &&
         std::abs(arg.z - expected.z) < 1e-6f;
}

struct ColorCase {
  const char* name;
  std::vector<float> values;
  bool fixedMaximum;  // maximum 1, else the largest value
  std::vector<glm::vec3> expected;
};

// Each colour is low + value/maximum * (high - low). For value 0.5 and maximum 1: red 0.15 +
// 0.5*0.85 = 0.575, green and blue 0.15 - 0.5*0.15 = 0.075. Value 2 gives 1.85 and -0.15. All-zero
// values with maximum 0 still give the low colour.
TEST(VertexColors, ValuesMapFromLowToHighWithoutClamping) {
  const auto mesh = fixtures::singleTriangle();
  const ColorCase rows[] = {
      {"fixed maximum 1", {0.0f, 0.5f, 1.0f}, true, {kDarkGrey, {0.575f, 0.075f, 0.075f}, kRed}},
      {"all zero, largest value as maximum", {0.0f, 0.0f, 0.0f}, false, {kDarkGrey, kDarkGrey, kDarkGrey}},
      {"beyond the maximum", {2.0f, 0.0f, 1.0f}, true, {{1.85f, -0.15f, -0.15f}, kDarkGrey, kRed}},
      {"largest value as maximum", {4.0f, 2.0f, 0.0f}, false, {kRed, {0.575f, 0.075f, 0.075f}, kDarkGrey}},
  };
  for (const ColorCase& row : rows) {
    SCOPED_TRACE(row.name);
    // Prefilled with 9, so any index left unwritten shows up as a wrong colour.
    std::vector<glm::vec3> colors(mesh->attributeCount(), glm::vec3(9.0f));
    colorByValue(*mesh, row.values, row.fixedMaximum ? 1.0f : largestValue(row.values), kDarkGrey, kRed, colors);
    ASSERT_EQ(colors.size(), row.expected.size());
    for (std::size_t i = 0; i < colors.size(); ++i) {
      EXPECT_THAT(colors[i], NearColor(row.expected[i])) << "index " << i;
    }
  }
}

TEST(VertexColors, SeamVertexGetsOneColourAtBothIndices) {
  const auto mesh = fixtures::seamQuad();
  std::vector<glm::vec3> colors(mesh->attributeCount(), glm::vec3(9.0f));
  // Four values, one per merged vertex, give six colours. Indices 4 and 5 take the colours of
  // vertices 1 and 2.
  colorByValue(*mesh, std::vector<float>{0.0f, 1.0f, 0.5f, 0.0f}, 1.0f, kDarkGrey, kRed, colors);
  EXPECT_THAT(colors, ::testing::ElementsAre(NearColor(kDarkGrey), NearColor(kRed),
                                             NearColor(glm::vec3(0.575f, 0.075f, 0.075f)), NearColor(kDarkGrey),
                                             NearColor(kRed), NearColor(glm::vec3(0.575f, 0.075f, 0.075f))));

  const std::vector<glm::vec3> perVertex{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}};
  spreadVertexColors(*mesh, perVertex, colors);
  EXPECT_THAT(colors, ::testing::ElementsAre(perVertex[0], perVertex[1], perVertex[2], perVertex[3], perVertex[1],
                                             perVertex[2]));
}

}  // namespace
