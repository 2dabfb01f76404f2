// Camera: the orbit camera of the 3D view. Keeps the eye in spherical coordinates around a
// target, builds view and projection matrices (right-handed, depth 0 to 1), holds the 3D
// viewport rectangle and publishes view and projection changes.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "window/events.h"
#include "window/subject.h"

// A rectangle in window coordinates, origin top-left, y down.
struct Viewport {
  glm::vec2 origin{0.0f};
  glm::vec2 size{0.0f};

  // Edges included.
  bool contains(glm::vec2 point) const;
};

class Camera {
 public:
  // The eye starts on +X of the target: polar angle π/2 (from +Y), azimuth 0. Matrices and
  // viewport stay zero until the first resize.
  Camera(glm::vec3 target, glm::vec3 up, float radius);
  Camera(const Camera&) = delete;
  Camera& operator=(const Camera&) = delete;

  // Adds to the angles, negating the up vector when the eye passes a pole. Publishes a view
  // change unless a rotation (a drag) is in progress.
  void rotate(float dAzimuth, float dPolar);
  void beginRotation();
  // Publishes the view change that the drag held back.
  void endRotation();
  bool isRotating() const { return rotating_; }

  // Clamped at 0, which puts the eye on the target. Publishes a view change.
  void setRadius(float radius);
  float getRadius() const { return radius_; }
  float getPolarAngle() const { return polar_; }
  float getAzimuth() const { return azimuth_; }

  // Publishes nothing: the projections that follow a resize do.
  void setViewport(float x, float y, float width, float height);
  Viewport getViewport() const { return viewport_; }

  // Each publishes a projection change.
  void setPerspective(float fovYRadians, float aspect, float nearPlane, float farPlane);
  void setOrthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);
  const glm::mat4& getPerspectiveProjection() const { return perspectiveProjection_; }
  const glm::mat4& getOrthographicProjection() const { return orthographicProjection_; }
  // The orthographic one only when switched to it; this program never does.
  const glm::mat4& getProjectionMatrix() const;

  glm::vec3 getPosition() const;
  // Unit vector from the eye to the target.
  glm::vec3 getDirection() const;
  glm::vec3 getTarget() const { return target_; }
  glm::vec3 getUp() const { return up_; }
  glm::mat4 getViewMatrix() const;

  Subject<CameraProjectionChangeEvent>& projectionChanged() { return projectionChanged_; }
  Subject<CameraViewChangeEvent>& viewChanged() { return viewChanged_; }

 private:
  glm::vec3 offset() const;
  void publishViewChange() const;

  glm::mat4 orthographicProjection_{0.0f};
  glm::mat4 perspectiveProjection_{0.0f};
  bool rotating_ = false;
  float radius_;
  float polar_;
  float azimuth_ = 0.0f;
  glm::vec3 target_;
  glm::vec3 up_;
  Viewport viewport_;
  bool orthographic_ = false;
  Subject<CameraProjectionChangeEvent> projectionChanged_;
  Subject<CameraViewChangeEvent> viewChanged_;
};
