// RampNode<T>: the common body of "Color ramp" and "Value ramp". Takes "mesh" and "vertex values",
// runs them through a Ramp<T> refilled in place while the mesh stays, publishes the ramp's output
// and shows it in the 3D view.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mesh/mesh.h"
#include "mesh/per_vertex_node.h"
#include "node/node_color.h"
#include "transform/ramp.h"

template <class T>
class RampNode : public PerVertexNode {
 public:
  using Value = typename T::Type;

  // Without "mesh" or "vertex values" the ramp, the drawable and the output go. Values of another
  // length than the mesh's vertex count are refused the same way, and refusal() says why. Otherwise
  // the ramp is refilled with the new values, or made anew (and published) when there is none or the
  // mesh changed; the drawable is made anew with a new mesh.
  void evaluate(InputUpdate& update) override;
  // Applies the current stops to the ramp in place.
  void recompute() override;
  // Folds the output into the version, so an in-place refill reaches downstream nodes.
  void updateOutputVersions() override;

  IDrawable* drawable() override { return rampDrawable.get(); }
  IParameters* parameters() override { return &params; }
  const Ramp<T>* ramp() const { return rampModel.get(); }

  RampParams<T> params;

 protected:
  // Declares "mesh", "vertex values" and the output; stop values are labelled valueName.
  RampNode(int& nextId, std::string title, NodeCategory category, PinDeclaration output, std::string valueName,
           Value defaultValue);

  // The drawable showing output (the ramp's, which outlives it) on mesh.
  virtual std::unique_ptr<IDrawable> makeDrawable(const std::vector<Value>* output, Mesh* mesh) = 0;

 private:
  void drop();

  std::shared_ptr<Ramp<T>> rampModel;
  std::unique_ptr<IDrawable> rampDrawable;
};

extern template class RampNode<Color3Value>;
extern template class RampNode<FloatValue>;
