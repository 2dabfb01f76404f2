/*
 * Turns window input into camera changes. Resizes set the viewport and both projections,
 * middle-button drags orbit the camera, and the wheel zooms while the cursor is over the 3D
 * viewport. The constructor subscribes to three subjects and the destructor leaves them, since a
 * Subject only borrows its observers.
 */
#include "camera/camera_controller.h"

#include <cmath>

#include <glm/trigonometric.hpp>

namespace {

// Radius change per unit of wheel movement.
constexpr float kZoomStep = 0.3f;

// Half the height of the orthographic view volume.
constexpr float kOrthographicHalfHeight = 1.5f;

}  // namespace

CameraController::CameraController(Camera& camera, IWindowInput& input, ViewportRatios ratios, float fieldOfViewDegrees,
                                   float nearPlane, float farPlane, float sensitivity)
    : camera_(&camera),
      input_(&input),
      ratios_(ratios),
      fieldOfViewDegrees_(fieldOfViewDegrees),
      nearPlane_(nearPlane),
      farPlane_(farPlane),
      sensitivity_(sensitivity) {
  input_->windowResize().subscribe(this);
  input_->cursorMove().subscribe(this);
  input_->scroll().subscribe(this);
}

CameraController::~CameraController() {
  input_->windowResize().unsubscribe(this);
  input_->cursorMove().unsubscribe(this);
  input_->scroll().unsubscribe(this);
}

void CameraController::notify(const WindowResizeEvent& event) {
  // A minimised window reports zero sizes; skipping them keeps aspect from dividing by zero.
  if (event.width <= 0 || event.height <= 0) {
    return;
  }
  // Example: a 1600 × 900 window with paramsWidth 0.25 and nodesHeight 0.3 gives a 1200 × 630
  // viewport, an aspect of about 1.9, and an orthographic volume from −2.86 to 2.86 wide.
  const float width = (1.0f - ratios_.paramsWidth) * static_cast<float>(event.width);
  const float height = (1.0f - ratios_.nodesHeight) * static_cast<float>(event.height);
  camera_->setViewport(0.0f, 0.0f, width, height);
  const float aspect = width / height;
  camera_->setPerspective(glm::radians(fieldOfViewDegrees_), aspect, nearPlane_, farPlane_);
  camera_->setOrthographic(-kOrthographicHalfHeight * aspect, kOrthographicHalfHeight * aspect,
                           -kOrthographicHalfHeight, kOrthographicHalfHeight, nearPlane_, farPlane_);
}

void CameraController::notify(const CursorMoveEvent& /*event*/) {
  if (input_->getMouseButton(kMouseButtonMiddle) == kButtonPressed) {
    if (dragging_) {
      const glm::vec2 delta = input_->getCursorDelta();
      camera_->rotate(sensitivity_ * delta.x, -sensitivity_ * delta.y);
    } else {
      dragging_ = true;
      camera_->beginRotation();
    }
  } else if (dragging_) {
    camera_->endRotation();
    dragging_ = false;
  }
}

void CameraController::notify(const ScrollEvent& event) {
  if (!isCursorInViewport()) {
    return;
  }
  const float amount = std::hypot(event.xOffset, event.yOffset);
  // Only the sign of yOffset picks the way: one notch up shrinks the radius by 0.3, and a purely
  // sideways scroll zooms out.
  const float direction = event.yOffset > 0.0f ? -1.0f : 1.0f;
  camera_->setRadius(camera_->getRadius() + kZoomStep * amount * direction);
}

bool CameraController::isCursorInViewport() const {
  return camera_->getViewport().contains(input_->getCursorPosition());
}
