/*
 * Keeps an orbit camera on a sphere around a target, with y as the pole axis: the polar and
 * azimuth angles and the radius give the eye's offset, and the view matrix looks from there at the
 * target. Angle and radius changes are published as view-change events, except between
 * beginRotation and endRotation, so a drag publishes once at its end. Each projection setter
 * publishes a projection-change event.
 */
#include "camera/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "camera/orbit_angles.h"

// Inclusive on every edge, so a point on the right or bottom border counts as inside.
bool Viewport::contains(glm::vec2 point) const {
  return point.x >= origin.x && point.y >= origin.y && point.x <= origin.x + size.x && point.y <= origin.y + size.y;
}

Camera::Camera(glm::vec3 target, glm::vec3 up, float radius)
    : radius_(std::max(0.0f, radius)), polar_(glm::half_pi<float>()), target_(target), up_(up) {}

void Camera::rotate(float dAzimuth, float dPolar) {
  const float polar = polar_ + dPolar;
  // Tested on the unwrapped sum, because wrapping would hide the crossing. From 3.0 a step of 0.3
  // reaches 3.3, which passes π once, so up flips and the picture does not turn over as the eye
  // goes past the pole.
  if (crossesPoleOddTimes(polar_, polar)) {
    up_ = -up_;
  }
  polar_ = wrapAngle(polar);
  azimuth_ = wrapAngle(azimuth_ + dAzimuth);
  if (!rotating_) {
    publishViewChange();
  }
}

void Camera::beginRotation() {
  rotating_ = true;
}

void Camera::endRotation() {
  rotating_ = false;
  publishViewChange();
}

void Camera::setRadius(float radius) {
  radius_ = std::max(0.0f, radius);
  publishViewChange();
}

void Camera::setViewport(float x, float y, float width, float height) {
  viewport_ = Viewport{glm::vec2(x, y), glm::vec2(width, height)};
}

void Camera::setPerspective(float fovYRadians, float aspect, float nearPlane, float farPlane) {
  perspectiveProjection_ = glm::perspectiveRH_ZO(fovYRadians, aspect, nearPlane, farPlane);
  projectionChanged_.notify(CameraProjectionChangeEvent{*this});
}

void Camera::setOrthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
  orthographicProjection_ = glm::orthoRH_ZO(left, right, bottom, top, nearPlane, farPlane);
  projectionChanged_.notify(CameraProjectionChangeEvent{*this});
}

// Both matrices are kept, so switching orthographic_ needs no rebuild.
const glm::mat4& Camera::getProjectionMatrix() const {
  return orthographic_ ? orthographicProjection_ : perspectiveProjection_;
}

glm::vec3 Camera::offset() const {
  const float sinPolar = std::sin(polar_);
  return radius_ * glm::vec3(sinPolar * std::cos(azimuth_), std::cos(polar_), sinPolar * std::sin(azimuth_));
}

glm::vec3 Camera::getPosition() const {
  return target_ + offset();
}

glm::vec3 Camera::getDirection() const {
  return -glm::normalize(offset());
}

glm::mat4 Camera::getViewMatrix() const {
  return glm::lookAtRH(getPosition(), target_, up_);
}

void Camera::publishViewChange() const {
  viewChanged_.notify(CameraViewChangeEvent{*this});
}
