// CameraController fed with events directly: viewport and projections from window sizes,
// wheel zoom over the 3D view only, middle-button orbit with the up vector kept upright.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/mat4x4.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec4.hpp>

#include "camera/camera_controller.h"
#include "support/fake_window_input.h"
#include "window/recorder.h"

namespace {

// The program's constants: 60 degrees, near 0.1, far 100, 0.01 radians per pixel.
class CameraControllerTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so camera and input exist before controller receives
  // them; moving controller above them would hand it objects not yet constructed.
  CameraControllerTest() : controller(camera, input, ViewportRatios{}, 60.0f, 0.1f, 100.0f, 0.01f) {}

  // Projects a view-space point and divides by w.
  static glm::vec3 project(const glm::mat4& projection, glm::vec3 point) {
    // Dividing by w puts depth into the [0, 1] range that the near and far checks compare against;
    // raw clip values would not match.
    const glm::vec4 clip = projection * glm::vec4(point, 1.0f);
    return glm::vec3(clip) / clip.w;
  }

  // Target at the origin, up +Y, radius 3: the expected radii in the scroll tests all start from
  // this 3.
  Camera camera{glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), 3.0f};
  FakeWindowInput input;
  CameraController controller;
};

// What the camera held each time it announced a projection change.
class ProjectionLog : public Observer<CameraProjectionChangeEvent> {
 public:
  // Called once per announcement; recording both matrices each time shows which one was already
  // set at each event, which is how the order of updates is checked.
  void notify(const CameraProjectionChangeEvent& event) override {
    perspective.push_back(event.camera.getPerspectiveProjection());
    orthographic.push_back(event.camera.getOrthographicProjection());
  }
  std::vector<glm::mat4> perspective;
  std::vector<glm::mat4> orthographic;
};

// One resize of 1000 by 500 is expected to give an 800 by 300 viewport at the top-left corner and
// exactly two projection announcements.
TEST_F(CameraControllerTest, ResizeSetsViewportThenPerspectiveThenOrthographic) {
  ProjectionLog log;
  camera.projectionChanged().subscribe(&log);
  input.resize(1000, 500);
  camera.projectionChanged().unsubscribe(&log);

  const Viewport viewport = camera.getViewport();
  EXPECT_EQ(viewport.origin, glm::vec2(0.0f, 0.0f));
  EXPECT_FLOAT_EQ(viewport.size.x, 800.0f);
  EXPECT_FLOAT_EQ(viewport.size.y, 300.0f);

  // At the first announcement the orthographic matrix is still all zeros while the perspective one
  // is set, and by the second both are set: perspective is updated and announced before
  // orthographic.
  ASSERT_EQ(log.perspective.size(), 2u);
  EXPECT_NE(log.perspective[0], glm::mat4(0.0f)) << "perspective comes first";
  EXPECT_EQ(log.orthographic[0], glm::mat4(0.0f));
  EXPECT_NE(log.orthographic[1], glm::mat4(0.0f));

  // Worked numbers: aspect 800/300 ≈ 2.667; a 60 degree field gives perspective[1][1] = 1/tan(30°)
  // ≈ 1.732 and perspective[0][0] ≈ 1.732/2.667 ≈ 0.650, so their ratio is the aspect.
  const float aspect = 800.0f / 300.0f;
  const glm::mat4& perspective = camera.getPerspectiveProjection();
  EXPECT_FLOAT_EQ(perspective[1][1] / perspective[0][0], aspect);
  EXPECT_FLOAT_EQ(perspective[1][1], 1.0f / std::tan(glm::radians(30.0f)));
  // WebGPU clips depth to [0, 1]: the near plane must land on 0 and the far plane on 1.
  EXPECT_NEAR(project(perspective, glm::vec3(0.0f, 0.0f, -0.1f)).z, 0.0f, 1e-6f);
  // The far plane at 100 must map to depth 1, checked with a wider tolerance than the near plane.
  EXPECT_NEAR(project(perspective, glm::vec3(0.0f, 0.0f, -100.0f)).z, 1.0f, 1e-5f);

  // The corner (1.5·aspect, 1.5) ≈ (4.0, 1.5) at the near plane landing on (1, 1, 0) means the
  // orthographic box reaches 1.5 above centre and 1.5 times the aspect to the side.
  const glm::vec3 corner = project(camera.getOrthographicProjection(), glm::vec3(1.5f * aspect, 1.5f, -0.1f));
  EXPECT_NEAR(corner.x, 1.0f, 1e-6f);
  EXPECT_NEAR(corner.y, 1.0f, 1e-6f);
  EXPECT_NEAR(corner.z, 0.0f, 1e-6f);
  EXPECT_NEAR(project(camera.getOrthographicProjection(), glm::vec3(0.0f, 0.0f, -100.0f)).z, 1.0f, 1e-6f);
}

// Resizes with a zero side must leave the viewport and both projections as the 1000 by 500 resize
// set them, and announce nothing.
TEST_F(CameraControllerTest, SizesWithAZeroSideChangeNothing) {
  input.resize(1000, 500);
  const glm::mat4 perspective = camera.getPerspectiveProjection();
  const glm::mat4 orthographic = camera.getOrthographicProjection();
  // Subscribed only after the valid resize, so any event it records comes from the zero-sized
  // ones.
  SubscribedRecorder<CameraProjectionChangeEvent> changes(camera.projectionChanged());

  const glm::ivec2 sizes[] = {{0, 0}, {0, 500}, {1000, 0}};
  for (const glm::ivec2 size : sizes) {
    SCOPED_TRACE(testing::Message() << size.x << " by " << size.y);
    input.resize(size.x, size.y);
    EXPECT_EQ(camera.getViewport().size, glm::vec2(800.0f, 300.0f));
    EXPECT_EQ(camera.getPerspectiveProjection(), perspective);
    EXPECT_EQ(camera.getOrthographicProjection(), orthographic);
  }
  EXPECT_TRUE(changes.events.empty());
}

TEST_F(CameraControllerTest, ScrollZoomsOnlyWithTheCursorOverTheView) {
  struct Row {
    const char* name;
    glm::vec2 cursor;
    float x;
    float y;
    float radius;
  };
  // The 3D view of a 1000 by 500 window is (0, 0) to (800, 300), edges included.
  const Row rows[] = {
      {"up inside", {400.0f, 150.0f}, 0.0f, 1.0f, 2.7f},
      {"down inside", {400.0f, 150.0f}, 0.0f, -1.0f, 3.3f},
      {"diagonal counts its length", {400.0f, 150.0f}, 3.0f, 4.0f, 1.5f},
      {"sideways zooms out", {400.0f, 150.0f}, 1.0f, 0.0f, 3.3f},
      {"bottom-right edge", {800.0f, 300.0f}, 0.0f, 1.0f, 2.7f},
      {"top-left corner", {0.0f, 0.0f}, 0.0f, 1.0f, 2.7f},
      {"over Params", {800.5f, 100.0f}, 0.0f, 1.0f, 3.0f},
      {"over Nodes", {100.0f, 301.0f}, 0.0f, 1.0f, 3.0f},
  };
  // Each row restarts from radius 3; the rows expect 0.3 of radius per unit of scroll length,
  // inward for a positive vertical part and outward otherwise: (3, 4) has length 5 and gives 3 −
  // 1.5 = 1.5, while (1, 0) goes out to 3.3. Cursors just outside the view, at x = 800.5 or y =
  // 301, leave 3.
  input.resize(1000, 500);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    camera.setRadius(3.0f);
    input.cursorPosition = row.cursor;
    input.scrollBy(row.x, row.y);
    EXPECT_NEAR(camera.getRadius(), row.radius, 1e-5f);
  }
}

TEST_F(CameraControllerTest, ZoomingInStopsAtTheTargetAndZoomingOutStartsFromIt) {
  input.resize(1000, 500);
  input.cursorPosition = glm::vec2(400.0f, 150.0f);
  float expected = 3.0f;
  // Thirteen notches: ten take the radius from 3.0 to 0 in steps of 0.3, and the last three must
  // hold it at 0 rather than go negative, which std::max mirrors in the expected value.
  for (int step = 0; step < 13; ++step) {
    SCOPED_TRACE(step);
    input.scrollBy(0.0f, 1.0f);
    expected = std::max(0.0f, expected - 0.3f);
    EXPECT_NEAR(camera.getRadius(), expected, 1e-5f);
  }
  // Exactly zero, not a float remainder, so the camera sits on the target.
  EXPECT_EQ(camera.getRadius(), 0.0f);
  input.scrollBy(0.0f, -1.0f);
  // From the target, one notch out gives the plain step of 0.3.
  EXPECT_FLOAT_EQ(camera.getRadius(), 0.3f);
}

TEST_F(CameraControllerTest, MiddleDragOrbitsAndAnnouncesTheViewOnceAtRelease) {
  input.resize(1000, 500);
  SubscribedRecorder<CameraViewChangeEvent> views(camera.viewChanged());
  // Starting over the "Params" window: orbiting does not care where the cursor is.
  input.cursorPosition = glm::vec2(900.0f, 100.0f);
  // Only the button state is set here; the controller sees the press with the next cursor move.
  input.buttons[kMouseButtonMiddle] = kButtonPressed;

  // This first move after the press starts the drag and must not rotate, even though the cursor
  // moved 20 by −10 pixels.
  input.moveCursor({920.0f, 90.0f});
  EXPECT_TRUE(camera.isRotating());
  EXPECT_FLOAT_EQ(camera.getPolarAngle(), glm::half_pi<float>()) << "the press itself does not rotate";

  // A move of (10, −20) pixels at 0.01 radians per pixel gives azimuth +0.1 and polar +0.2: moving
  // the cursor up raises the polar angle.
  input.moveCursor({930.0f, 70.0f});
  EXPECT_FLOAT_EQ(camera.getAzimuth(), 0.1f);
  EXPECT_FLOAT_EQ(camera.getPolarAngle(), glm::half_pi<float>() + 0.2f);
  EXPECT_TRUE(views.events.empty());

  input.buttons[kMouseButtonMiddle] = kButtonReleased;
  // The first move after release ends the drag with exactly one view announcement and applies no
  // rotation for its 5 pixels.
  input.moveCursor({935.0f, 70.0f});
  EXPECT_FALSE(camera.isRotating());
  EXPECT_FALSE(controller.isDragging());
  EXPECT_EQ(views.events.size(), 1u);
  EXPECT_FLOAT_EQ(camera.getAzimuth(), 0.1f) << "the release does not rotate";

  // Once the drag has ended, plain cursor moves announce nothing more.
  input.moveCursor({940.0f, 70.0f});
  EXPECT_EQ(views.events.size(), 1u);
}

// The camera's screen-up direction in world space: the second row of the view rotation.
glm::vec3 screenUp(const Camera& camera) {
  // GLM matrices are indexed [column][row], so taking index 1 from columns 0 to 2 reads the second
  // row.
  const glm::mat4 view = camera.getViewMatrix();
  return glm::vec3(view[0][1], view[1][1], view[2][1]);
}

TEST_F(CameraControllerTest, DraggingOverAPoleFlipsTheUpVectorAndKeepsTheViewUpright) {
  struct Row {
    const char* name;
    std::vector<float> verticalMoves;  // pixels per cursor event; down is positive
    int flips;
  };
  // 200 pixels at 0.01 per pixel is 2 radians: from the start polar angle π/2, downward moves take
  // it to about −0.43, past the top pole at 0.
  const std::vector<float> over = std::vector<float>(20, 10.0f);    // 2 radians up over the top pole
  const std::vector<float> under = std::vector<float>(20, -10.0f);  // 2 radians down under the bottom
  std::vector<float> overAndBack = over;
  // Over the top pole and then back across it gives two flips.
  overAndBack.insert(overAndBack.end(), under.begin(), under.end());
  // A whole turn: 63 steps of 0.1 is 6.3 radians, taking the polar angle from π/2 to about −4.73,
  // across 0 and −π but not −2π, hence 2 flips; five steps (0.5 radians) reach no pole.
  const Row rows[] = {
      {"over the top pole", over, 1},
      {"under the bottom pole", under, 1},
      {"over the top pole and back", overAndBack, 2},
      {"within a hemisphere", std::vector<float>(5, 10.0f), 0},
      {"a whole turn", std::vector<float>(63, 10.0f), 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh camera and controller per row, so angles and up vector cannot carry into the next
    // row; the first move at (100, 100) only starts the drag.
    Camera orbit(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), 3.0f);
    FakeWindowInput pointer;
    CameraController drag(orbit, pointer, ViewportRatios{}, 60.0f, 0.1f, 100.0f, 0.01f);
    pointer.buttons[kMouseButtonMiddle] = kButtonPressed;
    pointer.moveCursor({100.0f, 100.0f});

    int flips = 0;
    for (const float move : row.verticalMoves) {
      const glm::vec3 upBefore = orbit.getUp();
      const glm::vec3 screenUpBefore = screenUp(orbit);
      pointer.moveCursor(pointer.cursorPosition + glm::vec2(0.0f, move));
      // A flip is counted whenever getUp changes during a single step.
      flips += orbit.getUp() != upBefore ? 1 : 0;
      // A 0.1 radian step turns the picture by about as much; an upside-down jump gives -1.
      EXPECT_GT(glm::dot(screenUp(orbit), screenUpBefore), 0.99f);
    }
    EXPECT_EQ(flips, row.flips);
  }
}

}  // namespace
