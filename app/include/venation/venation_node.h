// VenationNode ("Venation"): grows veins over the petal from the "root vertices" on a worker
// thread, publishes the Venation model on "venation" and draws the network as it grows. New roots
// on the same mesh, or Reset, start the same model over; a new mesh builds a new model and
// drawable. Parameter edits never rebuild: the model reads them at its next step, so a run depends on
// every edit made while it played. With "keep result in project" on, a project keeps the whole state
// of the run (see VenationState), and the reopened node continues it exactly.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "node/simulation_node.h"
#include "venation/venation.h"
#include "venation/venation_drawable.h"
#include "venation/venation_params.h"

class VenationNode : public SimulationNode {
 public:
  explicit VenationNode(int& nextId);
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

  // A kept run names its mesh's vertex count and holds the arrays of venation_state.h, checked
  // against the mesh before the node takes it.
  std::vector<std::string> keptArrayNames() const override { return venationArrayNames(); }
  bool keptArraysPerVertex() const override { return false; }
  std::string keptRunProblem(const KeptRun& run, const HalfEdgeMesh& mesh) const override;

  VenationParams params;
  // Why some or all roots were not used, or empty.
  std::string rootProblem;

 protected:
  // Moves the output's version when the network changed for readers downstream: after every run,
  // and while running when "update output while playing" is set.
  void syncPublishedState(bool workerRunning, bool runEnded) override;
  // While the worker runs, the state of its next step boundary: the worker copies it after that step
  // and goes on.
  std::optional<KeptRun> runToKeep() override;

 private:
  void drop();

  std::shared_ptr<Venation> model;
  std::unique_ptr<VenationDrawable> linesDrawable;
  int iterationsPublished = -1;
  // A kept run asked of the worker: set by the UI thread, taken by the worker after its next step,
  // which leaves the copy in `captured`; the worker also wakes the waiter when its run ends.
  std::atomic<bool> captureWanted{false};
  std::mutex capturedMutex;
  std::condition_variable capturedReady;
  std::optional<KeptRun> captured;  // guarded by capturedMutex
};
