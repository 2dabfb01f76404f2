// Camera maths without a window: the view matrix looks from the orbit position at the target
// and the radius never goes negative.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "camera/camera.h"

namespace {

// Each row rotates from the start angles and then sets the radius; in view space the eye must sit
// at the origin and the target straight ahead on −Z at that radius. The pole row takes the polar
// angle from π/2 by −1.8 to about −0.23.
TEST(Camera, ViewMatrixPutsTheTargetStraightAheadAtTheRadius) {
  struct Row {
    const char* name;
    glm::vec3 target;
    float dAzimuth;
    float dPolar;
    float radius;
  };
  const Row rows[] = {
      {"start", glm::vec3(0.0f), 0.0f, 0.0f, 3.0f},
      {"orbited", glm::vec3(0.0f), 1.0f, -0.7f, 3.0f},
      {"off-centre target", glm::vec3(1.0f, -2.0f, 0.5f), 2.5f, 0.4f, 5.0f},
      {"past the top pole", glm::vec3(0.0f), 0.3f, -1.8f, 2.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Camera camera(row.target, glm::vec3(0.0f, 1.0f, 0.0f), 3.0f);
    camera.rotate(row.dAzimuth, row.dPolar);
    camera.setRadius(row.radius);
    const glm::mat4 view = camera.getViewMatrix();
    const glm::vec4 eye = view * glm::vec4(camera.getPosition(), 1.0f);
    const glm::vec4 target = view * glm::vec4(row.target, 1.0f);
    EXPECT_NEAR(glm::length(glm::vec3(eye)), 0.0f, 1e-5f);
    EXPECT_NEAR(target.x, 0.0f, 1e-5f);
    EXPECT_NEAR(target.y, 0.0f, 1e-5f);
    EXPECT_NEAR(target.z, -row.radius, 1e-5f);
    // getDirection must be the unit vector from the camera toward the target, so their dot product
    // is 1.
    const glm::vec3 towardTarget = glm::normalize(row.target - camera.getPosition());
    EXPECT_NEAR(glm::dot(camera.getDirection(), towardTarget), 1.0f, 1e-5f);
  }
}

// At azimuth 0 and polar π/2 the camera sits on +X at the radius, (3, 0, 0) for a target at the
// origin; before any viewport the projection is still all zeros.
TEST(Camera, StartsOnPlusXOfTheTarget) {
  const Camera camera(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), 3.0f);
  const glm::vec3 position = camera.getPosition();
  EXPECT_NEAR(position.x, 3.0f, 1e-6f);
  EXPECT_NEAR(position.y, 0.0f, 1e-6f);
  EXPECT_NEAR(position.z, 0.0f, 1e-6f);
  EXPECT_EQ(camera.getPerspectiveProjection(), glm::mat4(0.0f));
}

// A negative radius is stored as 0, putting the position exactly on the target.
TEST(Camera, NegativeRadiusIsClampedToTheTarget) {
  Camera camera(glm::vec3(1.0f, 2.0f, 3.0f), glm::vec3(0.0f, 1.0f, 0.0f), 3.0f);
  camera.setRadius(-2.0f);
  EXPECT_EQ(camera.getRadius(), 0.0f);
  EXPECT_EQ(camera.getPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
}

}  // namespace
