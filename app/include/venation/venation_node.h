// VenationNode ("Venation"): grows veins over the petal from the "root vertices" on a worker
// thread, publishes the Venation model on "venation" and draws the network as it grows. New roots
// on the same mesh, or Reset, start the same model over; a new mesh builds a new model and
// drawable. Parameter edits never rebuild: the model reads them at its next step. So a run depends on
// every edit made while it played, and a project does not keep it: it keeps the seed and the
// parameters, from which Play grows the network again.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "node/simulation_node.h"
#include "venation/venation.h"
#include "venation/venation_drawable.h"
#include "venation/venation_params.h"

class VenationNode : public SimulationNode {
 public:
  VenationNode(int& nextId, norvale::webgpu::WGPUContext* context);
  ~VenationNode() override;

  // Needs "mesh" and a non-empty "root vertices" with at least one usable root; otherwise the
  // worker stops and the model, the drawable and the output go. Roots outside the mesh or on a
  // vertex without triangles are skipped, and rootProblem says how many.
  void evaluate(InputUpdate& update) override;
  // The segment queue must keep draining while another node is viewed.
  bool updatesDrawableOnlyWhenSelected() const override { return false; }
  IDrawable* drawable() override { return linesDrawable.get(); }
  IParameters* parameters() override { return &params; }

  void run(std::shared_ptr<void> simulation) override;
  std::shared_ptr<void> simulation() const override { return model; }
  const std::shared_ptr<Venation>& venation() const { return model; }

  VenationParams params;
  // Why some or all roots were not used, or empty.
  std::string rootProblem;

 protected:
  // Moves the output's version when the network changed for readers downstream: after every run,
  // and while running when "update output while playing" is set.
  void syncPublishedState(bool workerRunning, bool runEnded) override;

 private:
  void drop();

  std::shared_ptr<Venation> model;
  std::unique_ptr<VenationDrawable> linesDrawable;
  int iterationsPublished = -1;
};
