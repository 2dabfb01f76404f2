// Diffusion: a per-vertex field spread over the petal by explicit steps of
// du/dt = D x (integrated cotangent Laplacian of u), with a time step of 1. A step conserves the sum
// of the values and lets nothing cross border edges. No clamping. A step that would be unstable on
// the mesh (D large for its thinnest triangles) is taken as k equal sub-steps with D / k, k the
// smallest that is stable (CotanLaplacian::stableSubSteps); where one step is stable it is exactly
// the single step.
//
// Everything that depends only on the mesh is computed once at construction (CotanLaplacian); a
// step is one pass over its rows and allocates nothing. The model keeps no reference to the mesh.
#pragma once

#include <span>
#include <vector>

#include "diffusion/cotan_laplacian.h"
#include "diffusion/diffusion_params.h"
#include "mesh/elements/half_edge_mesh.h"
#include "node/state_health.h"

class Diffusion {
 public:
  // initial holds one value per merged vertex (std::invalid_argument otherwise). params is read on
  // every step and must outlive the model.
  Diffusion(const HalfEdgeMesh& mesh, std::vector<float> initial, const DiffusionParams* params);

  // Replaces the state; values must have the current length (std::invalid_argument otherwise).
  void setConcentrations(std::span<const float> values);
  // Takes a state a run reached (kept in a project), keeping the largest value of the start that run
  // was shown against. Length as setConcentrations.
  void resumeFrom(std::span<const float> values);
  // One explicit step (in sub-steps where needed). Worker thread while the simulation plays. A
  // sub-step whose values would not all be finite is not taken: the state stays the last finite one
  // and the result says what went wrong.
  StateHealth step();
  // Sub-steps the next step takes with the current D. Any thread: the estimate is fixed at
  // construction and D is read atomically.
  int subSteps() const { return operatorRows.stableSubSteps(params->scalarD()); }

  const std::vector<float>& concentrations() const { return state; }
  // Largest value most recently set (construction or setConcentrations); steps leave it alone.
  float maxConcentration() const { return maximum; }
  const CotanLaplacian& laplacian() const { return operatorRows; }

 private:
  CotanLaplacian operatorRows;
  std::vector<float> state;
  std::vector<float> next;  // written by a step, then swapped with state
  const DiffusionParams* params;
  float maximum = 0.0f;
};
