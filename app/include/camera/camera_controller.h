// CameraController: turns window input into camera changes. A window resize sets the 3D
// viewport and both projections, a middle-button drag orbits, the wheel zooms while the
// cursor is over the 3D view.
#pragma once

#include "camera/camera.h"
#include "window/events.h"
#include "window/input_source.h"
#include "window/observer.h"

// The share of the window taken by the GUI: the "Params" window's width and the "Nodes"
// window's height. The 3D view gets the rest, top-left.
struct ViewportRatios {
  float paramsWidth = 0.2f;
  float nodesHeight = 0.4f;
};

class CameraController final : public Observer<WindowResizeEvent>,
                               public Observer<CursorMoveEvent>,
                               public Observer<ScrollEvent> {
 public:
  // Subscribes to `input`'s window-resize, cursor-move and scroll subjects. `camera` and
  // `input` must outlive the controller. Angles in degrees, sensitivity in radians per pixel.
  CameraController(Camera& camera, IWindowInput& input, ViewportRatios ratios, float fieldOfViewDegrees,
                   float nearPlane, float farPlane, float sensitivity);
  CameraController(const CameraController&) = delete;
  CameraController& operator=(const CameraController&) = delete;
  ~CameraController() override;

  // Ignored when a side is 0 (minimised); publishes two projection changes, perspective first.
  void notify(const WindowResizeEvent& event) override;
  // Orbits while the middle button is held, wherever the cursor is; the event that starts a
  // drag does not rotate.
  void notify(const CursorMoveEvent& event) override;
  // Zooms by 0.3 per unit of wheel movement, only with the cursor over the 3D view.
  void notify(const ScrollEvent& event) override;

  bool isCursorInViewport() const;
  bool isDragging() const { return dragging_; }

 private:
  Camera* camera_;
  IWindowInput* input_;
  ViewportRatios ratios_;
  float fieldOfViewDegrees_;
  float nearPlane_;
  float farPlane_;
  float sensitivity_;
  bool dragging_ = false;
};
