/*
 * Paints per-vertex weights with the mouse. While active, it follows cursor moves and camera
 * changes, casts a ray from the cursor through the inverse view-projection, and applies the brush
 * around the hit. A stroke opens at the first hit while the left button is held.
 * takeFinishedStroke closes it once the button is up and returns the change from the weights at
 * the stroke's start.
 */
#include "weights/paint.h"

#include <cassert>

#include <glm/glm.hpp>

#include "camera/camera.h"
#include "weights/paint_brush.h"

Paint::Paint(const HalfEdgeMesh& mesh, Camera& camera, IWindowInput& input, const PaintParams& params)
    : weights(mesh.vertices().size(), 0.0f),
      mesh(mesh),
      camera(camera),
      input(input),
      params(params),
      picker(mesh),
      lastCursor(input.getCursorPosition()) {
  // Computed here so cursorRay has a matrix before any camera event arrives.
  updateInverseViewProjection();
}

Paint::~Paint() {
  // Unsubscribes, so the camera and input hold no pointer to a destroyed object.
  setActive(false);
}

void Paint::setActive(bool activate) {
  if (activate == active) {
    return;
  }
  active = activate;
  if (active) {
    // The camera may have moved while nothing was subscribed.
    updateInverseViewProjection();
    camera.viewChanged().subscribe(this);
    camera.projectionChanged().subscribe(this);
    input.cursorMove().subscribe(this);
    // A button already down when painting turns on counts as a new press at the next move.
    leftHeld = false;
    lastCursor = input.getCursorPosition();
  } else {
    camera.viewChanged().unsubscribe(this);
    camera.projectionChanged().unsubscribe(this);
    input.cursorMove().unsubscribe(this);
  }
}

void Paint::notify(const CameraViewChangeEvent&) {
  updateInverseViewProjection();
}

void Paint::notify(const CameraProjectionChangeEvent&) {
  updateInverseViewProjection();
}

void Paint::notify(const CursorMoveEvent& event) {
  const bool held = input.getMouseButton(kMouseButtonLeft) == kButtonPressed;
  if (held && !leftHeld) {
    // The button went down before this move, where the cursor last was.
    strokeInView = camera.getViewport().contains(lastCursor);
  }
  leftHeld = held;
  lastCursor = event.position;
  // A stroke that began outside the viewport never paints, even after the cursor enters it.
  if (held && strokeInView) {
    paintAt(event.position);
  }
}

std::optional<WeightsChange> Paint::takeFinishedStroke() {
  // A stroke stays open while the button is still held.
  if (!strokeOpen || input.getMouseButton(kMouseButtonLeft) == kButtonPressed) {
    return std::nullopt;
  }
  strokeOpen = false;
  WeightsChange change = weightsChange(strokeStart, weights);
  // Drops the copy of all weights once the change is taken.
  strokeStart = std::vector<float>();
  if (change.vertices.empty()) {
    return std::nullopt;
  }
  return change;
}

bool Paint::paintAt(glm::vec2 cursor) {
  const glm::vec3 ray = cursorRay(cursor);
  const std::optional<RayHit> intersection = picker.intersect(camera.getPosition(), ray);
  if (!intersection) {
    return false;
  }
  if (!strokeOpen) {
    // The snapshot is taken at the first hit, not at the press, so a press over empty space opens
    // no stroke until the ray meets the mesh.
    strokeStart = weights;
    strokeOpen = true;
  }
  assert(intersection->triangle && "intersectionTri");
  // The radius is scaled by the mesh's average edge length, so the same setting covers a similar
  // share of coarse and fine meshes.
  const BrushStroke stroke{mesh.averageEdgeLength() * params.radius(), params.delta(), params.maximum(),
                           params.subtract()};
  applyBrush(mesh, *intersection, stroke, weights);
  return true;
}

glm::vec3 Paint::cursorRay(glm::vec2 cursor) const {
  const Viewport viewport = camera.getViewport();
  // Example: viewport origin (0,0), size (800,600), cursor (400,150) gives (0,-0.5), then (0,0.5)
  // after the flip, since screen y grows downward.
  glm::vec2 clipPos = 2.0f * (cursor - viewport.origin) / viewport.size - glm::vec2(1.0f);
  clipPos.y = -clipPos.y;
  const glm::vec4 viewPos(clipPos.x, clipPos.y, 0.0f, 1.0f);
  const glm::vec4 w4 = inverseViewProjection * viewPos;
  // Dividing by w undoes the perspective; the ray runs from the camera position through this
  // point.
  const glm::vec3 worldPos = glm::vec3(w4) / w4.w;
  return worldPos - camera.getPosition();
}

void Paint::updateInverseViewProjection() {
  inverseViewProjection = glm::inverse(camera.getProjectionMatrix() * camera.getViewMatrix());
}
