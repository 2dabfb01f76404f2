// Paint: per-vertex weights the user paints on the mesh with the mouse. While active it follows the
// camera (to turn cursor positions into rays) and the cursor; every cursor move with the left button
// held picks the mesh under the cursor and applies one brush stroke there.
//
//   auto paint = std::make_shared<Paint>(mesh.elements, camera, input, params);
//   paint->setActive(true);    // while its node is selected
//   ... cursor moves paint into paint->weights ...
#pragma once

#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "mesh/elements/half_edge_mesh.h"
#include "mesh/util/triangle_bvh.h"
#include "weights/paint_params.h"
#include "weights/weights_change.h"
#include "window/events.h"
#include "window/input_source.h"
#include "window/observer.h"

class Camera;

class Paint : public Observer<CameraViewChangeEvent>,
              public Observer<CameraProjectionChangeEvent>,
              public Observer<CursorMoveEvent> {
 public:
  // Weights start at 0; inactive. Builds the picking hierarchy of the mesh once. All four are borrowed
  // and must outlive this object.
  Paint(const HalfEdgeMesh& mesh, Camera& camera, IWindowInput& input, const PaintParams& params);
  // Deactivates.
  ~Paint() override;
  Paint(const Paint&) = delete;
  Paint& operator=(const Paint&) = delete;

  // Subscribes to camera view and projection changes and to cursor moves (recomputing the inverse
  // view-projection first), or unsubscribes from all three. Nothing when unchanged.
  void setActive(bool active);
  bool isActive() const { return active; }

  void notify(const CameraViewChangeEvent& event) override;
  void notify(const CameraProjectionChangeEvent& event) override;
  // Paints at the cursor while the left button is held, for strokes that began inside the 3D view.
  void notify(const CursorMoveEvent& event) override;

  // One dab at a window position: picks the mesh along cursorRay and applies the brush at the hit, as
  // part of the stroke in progress (or a new one). Returns whether the ray hit the mesh.
  bool paintAt(glm::vec2 cursor);
  // From the eye through the cursor's point on the near plane (not normalised).
  glm::vec3 cursorRay(glm::vec2 cursor) const;
  // Once the left button is up after a stroke painted in the view (press to release): what it changed.
  // Nothing while the stroke goes on, or when no stroke was painted since the last call.
  std::optional<WeightsChange> takeFinishedStroke();

  std::vector<float> weights;  // one per merged vertex; published on the node's "vertex values"

 private:
  void updateInverseViewProjection();

  const HalfEdgeMesh& mesh;
  Camera& camera;
  IWindowInput& input;
  const PaintParams& params;
  TriangleBvh picker;
  glm::mat4 inverseViewProjection{1.0f};
  bool active = false;
  // Whether the left button was held at the previous cursor move, and whether that press began over
  // the 3D view: a drag that starts on a panel (a slider, a node) must not paint the petal behind it.
  bool leftHeld = false;
  bool strokeInView = false;
  glm::vec2 lastCursor{0.0f};
  // The weights as the stroke in progress found them; empty between strokes.
  std::vector<float> strokeStart;
  bool strokeOpen = false;
};
