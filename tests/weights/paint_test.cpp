#include "weights/paint.h"

#include <numbers>

#include <gtest/gtest.h>

#include "camera/camera.h"
#include "mesh/mesh_fixtures.h"
#include "support/fake_window_input.h"

namespace {

// The 3 x 3 grid seen from above: the eye 5 above its centre, a 200 x 200 view at (100, 50) of the
// window, so the view's centre (200, 150) looks at (1.5, 1.5, 0).
class PaintTest : public ::testing::Test {
 protected:
  PaintTest() {
    camera.rotate(std::numbers::pi_v<float> / 2.0f, 0.0f);
    camera.setViewport(100.0f, 50.0f, 200.0f, 200.0f);
    camera.setPerspective(std::numbers::pi_v<float> / 3.0f, 1.0f, 0.1f, 100.0f);
    params.brush.entry("radius").commit(1.0f);
    paint.setActive(true);
  }

  float total() const {
    float sum = 0.0f;
    for (float w : paint.weights) {
      sum += w;
    }
    return sum;
  }

  void drag(int button, glm::vec2 from, glm::vec2 to) {
    input.moveCursor(from);
    input.buttons.at(button) = kButtonPressed;
    input.moveCursor(to);
    input.buttons.at(button) = kButtonReleased;
  }

  std::unique_ptr<HalfEdgeMesh> grid = fixtures::grid();
  Camera camera{glm::vec3(1.5f, 1.5f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f), 5.0f};
  FakeWindowInput input;
  PaintParams params;
  Paint paint{*grid, camera, input, params};
};

TEST_F(PaintTest, CursorRayRunsFromTheEyeThroughTheCursor) {
  const glm::vec3 centre = glm::normalize(paint.cursorRay({200.0f, 150.0f}));
  EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
  EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
  EXPECT_NEAR(centre.z, -1.0f, 1e-5f);
  // Up on the screen is +y in the world seen from +z with y up.
  EXPECT_GT(paint.cursorRay({200.0f, 60.0f}).y, 0.0f);
  EXPECT_GT(paint.cursorRay({290.0f, 150.0f}).x, 0.0f);
}

TEST_F(PaintTest, OnlyALeftDragThatStartsInTheViewPaints) {
  struct Case {
    const char* name;
    int button;
    glm::vec2 from;
    bool paints;
  };
  for (const Case& row : {Case{"left drag in the view", kMouseButtonLeft, {195.0f, 150.0f}, true},
                          Case{"middle drag rotates", kMouseButtonMiddle, {195.0f, 150.0f}, false},
                          Case{"right drag", kMouseButtonRight, {195.0f, 150.0f}, false},
                          Case{"left drag begun on a panel", kMouseButtonLeft, {20.0f, 150.0f}, false}}) {
    SCOPED_TRACE(row.name);
    paint.weights.assign(paint.weights.size(), 0.0f);
    drag(row.button, row.from, {200.0f, 150.0f});
    EXPECT_EQ(total() > 0.0f, row.paints);
  }
}

TEST_F(PaintTest, APressWithoutMovementAndAnInactivePainterPaintNothing) {
  input.moveCursor({200.0f, 150.0f});
  input.buttons[kMouseButtonLeft] = kButtonPressed;
  EXPECT_EQ(total(), 0.0f);
  paint.setActive(false);
  input.moveCursor({205.0f, 150.0f});
  EXPECT_EQ(total(), 0.0f);
  paint.setActive(true);
  input.buttons[kMouseButtonLeft] = kButtonReleased;
  drag(kMouseButtonLeft, {200.0f, 150.0f}, {205.0f, 150.0f});
  EXPECT_GT(total(), 0.0f);
}

TEST_F(PaintTest, FollowsTheCameraWhileActive) {
  // Right of the view's centre: seen from above that is x = 2.65 on the grid; with the eye orbited into
  // the grid's plane, a ray leaving the plane that misses.
  const glm::vec2 cursor{240.0f, 150.0f};
  EXPECT_TRUE(paint.paintAt(cursor));
  camera.rotate(-std::numbers::pi_v<float> / 2.0f, 0.0f);
  EXPECT_FALSE(paint.paintAt(cursor));
  camera.rotate(std::numbers::pi_v<float> / 2.0f, 0.0f);
  EXPECT_TRUE(paint.paintAt(cursor));
}

}  // namespace
