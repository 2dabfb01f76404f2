// Venation: grows a vein network over a petal by space colonisation. Sources scattered over the
// mesh pull the nearest vein node; every pulled node sprouts one node a fixed length towards the
// mean direction of its sources, placed on the surface by a walk across the triangles; sources
// that veins reach disappear. Sources are active only inside a region that starts at the roots'
// triangles and widens by one ring of triangles every "iterations/growth step" steps.
//
//   Venation venation(mesh, params, roots);  // scatters the sources
//   venation.step();                         // on the simulation thread, back to back
//   venation.copySnapshot(snapshot);         // any thread, at any time: the last step boundary
//   venation.segments().pop(segment);        // the drawable, the queue's only consumer
//   venation.restoreState(venation.captureState());  // a run kept in a project continues exactly
//
// Threads: construction, reset and step never overlap (the node joins the worker first). step
// works on state only it touches; at its end it publishes the graph into a copy guarded by a
// mutex, held only for that copy, and only then queues the step's segments. Readers copy out of
// the published graph under the same mutex, so a step waits at most for one reader's copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include <boost/lockfree/spsc_queue.hpp>

#include "mesh/elements/half_edge_mesh.h"
#include "venation/source.h"
#include "venation/thickness_pass.h"
#include "venation/vein_graph.h"
#include "venation/venation_params.h"
#include "venation/venation_snapshot.h"
#include "venation/venation_state.h"

class Venation {
 public:
  static constexpr std::size_t queueCapacity = 1000;
  // When the queue is full, the step keeps the rest of its segments and queues them as room
  // frees up at later steps, so every vein is drawn once the reader catches up.
  using SegmentQueue = boost::lockfree::spsc_queue<VeinSegment, boost::lockfree::capacity<queueCapacity>>;

  // roots are merged-vertex indices; one that lies outside the mesh or whose vertex belongs to no
  // triangle is skipped (see skippedRoots). The source draws start from the parameters' "seed", or
  // from `seed` where one is given (tests). mesh and params must outlive the model.
  Venation(const HalfEdgeMesh& mesh, const VenationParams& params, std::span<const std::size_t> roots,
           std::optional<std::uint32_t> seed = std::nullopt);

  // Back to the state after construction with new roots and new sources: the graph, the queue,
  // the growth region, the step count and the largest thickness start over, so a reset run
  // behaves like a fresh one, the source draws too: the generator starts again from the seed.
  void reset(std::span<const std::size_t> roots);

  // One growth iteration: widen the region when due, grow, recompute thickness, remove sources,
  // publish. With no valid root it only counts the step.
  void step();

  // The published network of the last step boundary, copied into `out` (its capacity reused).
  void copySnapshot(VenationSnapshot& out) const;

  // The whole working state at the last step boundary. On the thread that steps, or while no step runs.
  VenationState captureState() const;
  // Continues from a captured state (checked against this mesh, see venationStateFrom): the graph, the
  // sources, the growth region, the generator and the counts become those of the state, the segments of
  // the whole graph wait for the drawable, and the graph is published. While no step runs.
  void restoreState(const VenationState& state);
  // Queues segments that waited for room, as every step does: while no step runs (a restored graph
  // larger than the queue reaches the drawable a queue at a time).
  void queueWaitingSegments();
  // ("thickness of newest", largest thickness assigned so far) as published.
  std::pair<float, float> thicknessRange() const;
  SegmentQueue& segments() { return segmentQueue; }

  const HalfEdgeMesh& mesh() const { return surface; }
  std::size_t skippedRoots() const { return skipped; }

  // The working state of the thread that steps: read it there, or while no step runs.
  const VeinGraph& graph() const { return veins; }
  const std::vector<std::size_t>& newestNodes() const { return newest; }
  int stepCount() const { return steps; }
  float maxThickness() const { return largestThickness; }
  std::size_t sourceCount() const { return sourceTotal; }
  // Sources of one triangle (by triangle index), in insertion order.
  const std::vector<Source>& sourcesIn(std::size_t triangle) const { return sourcesByTriangle[triangle]; }
  std::size_t includedTriangleCount() const { return includedList.size(); }
  bool isIncluded(const Triangle& triangle) const { return included[surface.triangleIndex(triangle)] != 0; }
  // Segments waiting for room in the queue.
  std::size_t unqueuedSegments() const { return pendingSegments.size(); }
  // Rejected candidates of the last insertSources.
  std::size_t failedInserts() const { return lastFailures; }

  // The phases of construction and of a step, in the order they run; public so each can be
  // checked on its own.
  void initRoots(std::span<const std::size_t> roots);
  void insertSources();
  // Whether a candidate keeps "birth dist. to sources" from every source: floods the triangles
  // around it that have a corner within that distance.
  bool fitsAmongSources(const Source& candidate) const;
  // Adds a source as insertSources does, without drawing it or testing the distance.
  void addSource(const Source& source);
  void includeTriangles();
  // Compares a source with the nodes of the latest step only: nodes never move, so the nearest
  // of all is the nearest over the batches the source has seen.
  void updateClosestNode(Source& source) const;
  void growVeins();
  void updateThickness();
  void removeSources();

 private:
  void clearState();
  void publish();

  const HalfEdgeMesh& surface;
  const VenationParams& params;
  const float unit;  // the mesh's average edge length

  VeinGraph veins;
  SegmentQueue segmentQueue;
  std::vector<std::size_t> newest;
  float largestThickness = 0.0f;
  // Sources bucketed by triangle index, so every distance query stays local.
  std::vector<std::vector<Source>> sourcesByTriangle;
  std::size_t sourceTotal = 0;
  std::vector<char> included;                // by triangle index
  std::vector<std::size_t> includedList;     // in the order triangles were included
  std::vector<std::size_t> freshlyIncluded;  // added by the latest widening (the roots' at first)
  // The seed a reset starts the draws from again.
  std::uint32_t startSeed() const;

  std::optional<std::uint32_t> fixedSeed;
  std::minstd_rand engine;
  std::uniform_real_distribution<float> realDraw{0.0f, 1.0f};
  std::uniform_int_distribution<std::size_t> triangleDraw;
  int steps = 0;
  std::size_t skipped = 0;
  std::size_t lastFailures = 0;

  // Scratch of the step, kept so that a step allocates only when the network outgrows it.
  std::vector<std::size_t> nextFreshlyIncluded;
  std::vector<const Triangle*> adjacent;
  std::vector<glm::vec3> pullSums;  // by node index
  std::vector<std::uint32_t> pullCounts;
  std::vector<std::size_t> pulledNodes;
  std::vector<const Triangle*> walkVisited;
  std::vector<VeinSegment> pendingSegments;  // created, not yet queued
  ThicknessPass thicknessPass;

  mutable std::mutex publishedMutex;
  VenationSnapshot published;  // guarded by publishedMutex
};
