/*
 * Checks HalfEdgeMesh as built from small fixture arrays: positions merged into vertices,
 * half-edges paired as opposites, border counts, the wireframe line indices, per-triangle normal
 * and area, neighbour lists, and the exception message for each kind of bad input array. The
 * helpers borderCount and findHalfEdge scan every half-edge linearly, which is fine at fixture
 * sizes.
 */
#include "mesh/elements/half_edge_mesh.h"

#include <cmath>
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mesh/mesh_fixtures.h"

namespace {

using ::testing::ElementsAre;

// A border half-edge is one whose opposite is null.
int borderCount(const HalfEdgeMesh& mesh) {
  int borders = 0;
  for (const HalfEdge& he : mesh.halfEdges()) {
    borders += he.opposite == nullptr ? 1 : 0;
  }
  return borders;
}

// Returns the first half-edge running from merged vertex `from` to merged vertex `to`, with the
// end taken from next's vertex, or nullptr when there is none.
const HalfEdge* findHalfEdge(const HalfEdgeMesh& mesh, std::size_t from, std::size_t to) {
  for (const HalfEdge& he : mesh.halfEdges()) {
    if (mesh.vertexIndex(*he.vertex) == from && mesh.vertexIndex(*he.next->vertex) == to) {
      return &he;
    }
  }
  return nullptr;
}

TEST(HalfEdgeMesh, SingleTriangleIsAllBorder) {
  const auto mesh = fixtures::singleTriangle();
  EXPECT_EQ(mesh->vertices().size(), 3u);
  ASSERT_EQ(mesh->halfEdges().size(), 3u);
  EXPECT_EQ(borderCount(*mesh), 3);
  // One segment for each side in corner order: 0-1, 1-2, 2-0.
  EXPECT_THAT(mesh->_lineIndices, ElementsAre(0, 1, 1, 2, 2, 0));
  const float perimeter = 2.0f + std::sqrt(2.0f);
  // The sides are 1, 1 and sqrt 2, so the average is (2 + 1.414) / 3, about 1.138.
  EXPECT_FLOAT_EQ(mesh->averageEdgeLength(), perimeter / 3.0f);
  const Triangle& t = mesh->triangle(0);
  EXPECT_TRUE(t.complete());
  EXPECT_EQ(mesh->vertexIndex(*t.vertex(0)), 0u);
  EXPECT_EQ(mesh->vertexIndex(*t.vertex(1)), 1u);
  EXPECT_EQ(mesh->vertexIndex(*t.vertex(2)), 2u);
  // The corners run counter-clockwise in the xy plane, so the normal is +z.
  EXPECT_EQ(mesh->triangleNormal(t, true), glm::vec3(0, 0, 1));
  // A right triangle with legs of 1 and 1 has an area of 0.5.
  EXPECT_FLOAT_EQ(mesh->triangleArea(t), 0.5f);
}

TEST(HalfEdgeMesh, TwoTrianglesLinkTheirSharedEdge) {
  const auto mesh = fixtures::twoTriangles();
  const HalfEdge* forward = findHalfEdge(*mesh, 1, 2);
  const HalfEdge* backward = findHalfEdge(*mesh, 2, 1);
  ASSERT_NE(forward, nullptr);
  ASSERT_NE(backward, nullptr);
  EXPECT_EQ(forward->opposite, backward);
  EXPECT_EQ(backward->opposite, forward);
  EXPECT_EQ(forward->triangle, &mesh->triangle(0));
  EXPECT_EQ(backward->triangle, &mesh->triangle(1));
  // Six half-edges, of which the two on edge 1-2 pair up, leave 4 border half-edges.
  EXPECT_EQ(borderCount(*mesh), 4);
  // Every vertex starts at the first half-edge leaving it.
  EXPECT_EQ(mesh->vertices()[2].halfEdge, &mesh->halfEdges()[2]);
  EXPECT_EQ(mesh->vertices()[3].halfEdge, &mesh->halfEdges()[5]);
}

TEST(HalfEdgeMesh, SeamCopiesMergeIntoOneVertexLinkedAcrossTheSeam) {
  const auto mesh = fixtures::seamQuad();
  ASSERT_EQ(mesh->vertices().size(), 4u);
  // Attribute indices 1 and 4 share a position, so they merge into vertex 1, listed in index
  // order.
  EXPECT_THAT(mesh->vertices()[1].indices, ElementsAre(1, 4));
  EXPECT_THAT(mesh->vertices()[2].indices, ElementsAre(2, 5));
  EXPECT_EQ(mesh->vertexOfAttribute(5), 2u);
  const HalfEdge* forward = findHalfEdge(*mesh, 1, 2);
  ASSERT_NE(forward, nullptr);
  ASSERT_NE(forward->opposite, nullptr);
  EXPECT_EQ(forward->opposite->triangle, &mesh->triangle(1));
  // The seam edge pairs across the copies, so only the 4 outer half-edges remain borders.
  EXPECT_EQ(borderCount(*mesh), 4);

  std::vector<glm::vec3> colors(mesh->attributeCount(), glm::vec3(0));
  // Writing merged vertex 1 sets every attribute index it owns, 1 and 4, and leaves the others at
  // zero.
  mesh->setVertexAttribute(1, colors, glm::vec3(1, 0, 0));
  EXPECT_THAT(colors, ElementsAre(glm::vec3(0), glm::vec3(1, 0, 0), glm::vec3(0), glm::vec3(0), glm::vec3(1, 0, 0),
                                  glm::vec3(0)));
}

TEST(HalfEdgeMesh, PositionsDifferingInTheLastBitStayApart) {
  const float x = 1.0f;
  // nextX is the smallest float above 1. Exact position keys keep it apart from x, so nothing
  // merges, nothing pairs, and all 6 half-edges are borders.
  const float nextX = std::nextafter(x, 2.0f);
  // Merged, attribute indices 1 and 3 would make edge 1-2 of the first triangle the opposite of 2-3.
  const auto mesh = fixtures::makeMesh({{0, 0, 0}, {x, 0, 0}, {0, 1, 0}, {nextX, 0, 0}, {1, 1, 0}}, {0, 1, 2, 2, 3, 4});
  EXPECT_EQ(mesh->vertices().size(), 5u);
  EXPECT_EQ(borderCount(*mesh), 6);
}

TEST(HalfEdgeMesh, AdjacentTrianglesAreEveryTriangleTouchingACornerInOrder) {
  const auto mesh = fixtures::grid();
  // Triangle 8 is the first triangle of the centre cell; it touches the centre cell and all its
  // neighbours that share one of its corners 5, 6 and 9.
  const Triangle& centre = mesh->triangle(8);
  std::vector<std::size_t> found;
  for (const Triangle* t : mesh->adjacentTriangles(centre)) {
    found.push_back(mesh->triangleIndex(*t));
  }
  // Triangle 8 is cell (1,1) with a = 5, so its corners are 5, 6 and 9. The list comes out in
  // ascending index order and includes 8 itself. Triangles 0, 11 and 15 to 17 touch none of those
  // corners.
  EXPECT_THAT(found, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14));
  // The buffer starts holding triangle 0, which is not a neighbour. Afterwards it matches the
  // neighbours and has their size, so the call replaces the buffer's contents instead of appending
  // and adds no duplicates.
  std::vector<const Triangle*> buffer{&mesh->triangle(0)};
  mesh->adjacentTriangles(centre, buffer);
  EXPECT_EQ(std::set<const Triangle*>(buffer.begin(), buffer.end()), mesh->adjacentTriangles(centre));
  EXPECT_EQ(buffer.size(), found.size());
}

struct RejectedInput {
  const char* name;
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;
  const char* message;
};

TEST(HalfEdgeMesh, RejectsBadArraysWithTheirMessage) {
  const std::vector<glm::vec3> three{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // Rows with several faults show the order of the checks: missing positions are reported before
  // normals, and missing normals before indices.
  const RejectedInput rows[] = {
      {"everything empty", {}, {}, {}, {}, "Mesh has no vertices."},
      {"no positions", {}, three, {}, {0, 1, 2}, "Mesh has no vertices."},
      {"no normals nor indices", three, {}, {}, {}, "Mesh has no normals."},
      {"no indices", three, three, {}, {}, "Mesh has no indices."},
      {"index beyond positions", three, three, {}, {0, 1, 3}, "Mesh has a triangle index beyond its vertices."},
      {"normals too short", three, {{0, 0, 1}}, {}, {0, 1, 2}, "Mesh attribute arrays differ in length."},
      {"uvs too short", three, three, {{0, 0}}, {0, 1, 2}, "Mesh attribute arrays differ in length."},
      {"NaN position",
       {{0, 0, 0}, {1, 0, 0}, {0, std::nanf(""), 0}},
       three,
       {},
       {0, 1, 2},
       "Mesh has a position that is not a finite number."},
      {"infinite position",
       {{0, 0, 0}, {1, 0, 0}, {0, 0, -INFINITY}},
       three,
       {},
       {0, 1, 2},
       "Mesh has a position that is not a finite number."},
      {"index count not triple", three, three, {}, {0, 1, 2, 0}, "Mesh index count is not a multiple of 3."},
  };
  for (const RejectedInput& row : rows) {
    SCOPED_TRACE(row.name);
    // A constructor that returns records a failure. Any exception other than invalid_argument
    // escapes the loop and fails the test.
    try {
      HalfEdgeMesh mesh(row.positions, row.normals, row.uvs, row.indices);
      ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(error.what(), row.message);
    }
  }
}

}  // namespace
