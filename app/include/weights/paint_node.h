// PaintNode ("Paint"): lets the user paint per-vertex weights on the mesh in the 3D view while the
// node is selected, and publishes them as "vertex values" once painting pauses for "seconds delay".
// Weights carry over to a new mesh of as many vertices (the same petal loaded again) and wait while no
// mesh is linked; a mesh of another size starts from 0, while the weights it replaced wait aside until
// a mesh of their size comes back (the choice of mesh undone). Selecting another node stops painting and
// keeps the weights.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "mesh/mesh.h"
#include "node/node.h"
#include "weights/output_debounce.h"
#include "weights/paint.h"
#include "weights/paint_drawable.h"
#include "weights/paint_params.h"

class Camera;
class IWindowInput;

class PaintNode : public Node {
 public:
  using Clock = OutputDebounce::Clock;

  // camera and input (the 3D view's) must outlive the node; clock is read once a frame by the
  // debounce (tests pass their own).
  PaintNode(int& nextId, Camera& camera, IWindowInput& input, std::function<Clock::time_point()> clock = &Clock::now);
  ~PaintNode() override;

  // Starts or stops painting with the selection.
  void setSelected(bool isSelected) override;
  // A present mesh gets a new Paint and drawable, with the weights so far when they fit it; a missing
  // one drops both and the output, keeping the weights.
  void evaluate(InputUpdate& update) override;
  // The debounced "vertex values" version.
  void updateOutputVersions() override;
  // When weights held back by the debounce are due downstream: no input has to come for them.
  std::optional<std::chrono::steady_clock::time_point> nextChange(
      std::chrono::steady_clock::time_point /*now*/) const override {
    return debounce.dueAt();
  }

  IDrawable* drawable() override { return paintDrawable.get(); }
  IParameters* parameters() override { return &params; }

  // The painter, null without a mesh.
  Paint* paint() const { return painter.get(); }
  // The weights painted so far, also while no mesh is linked.
  const std::vector<float>& weights() const { return painter ? painter->weights : kept; }
  // Weights saved before (one per vertex of the mesh they were painted on), taken by the next mesh of
  // that size; call before the graph first evaluates the node.
  void restoreWeights(std::vector<float> weights) { kept = std::move(weights); }
  // The stroke painted since the last call, once the button is up (see Paint::takeFinishedStroke).
  std::optional<WeightsChange> takeFinishedStroke() { return painter ? painter->takeFinishedStroke() : std::nullopt; }
  // Sets the weights of those vertices, as undo and redo of a stroke do; vertices the weights do not
  // have are left out.
  void setWeights(const std::vector<std::uint32_t>& vertices, const std::vector<float>& values);

  PaintParams params;

 private:
  std::shared_ptr<Paint> painter;
  std::vector<float> kept;   // weights waiting for a mesh, while painter is null
  std::vector<float> aside;  // weights of the mesh before the last one of another size
  std::unique_ptr<PaintDrawable> paintDrawable;
  std::shared_ptr<const Mesh> mesh;  // the painted mesh, shared with the input pin
  Camera& camera;
  IWindowInput& input;
  std::function<Clock::time_point()> clock;
  OutputDebounce debounce;
};
