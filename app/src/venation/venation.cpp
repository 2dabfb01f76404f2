/*
 * Grows a vein network over a mesh surface, one step at a time, from root vertices. The area open
 * to growth spreads outward ring by ring across triangles. Thickness is recomputed after each
 * growth step. The graph and its counts are published under a mutex for snapshots taken elsewhere.
 * New segments are queued for drawing only after publishing. captureState and restoreState save
 * and reload the whole run, the generator included, so a restored run continues as the original
 * would have.
 */
#include "venation/venation.h"

#include <algorithm>
#include <sstream>
#include <string>

// reducedSeed and the capture of the engine state both rely on the state being a single number
// below this modulus.
static_assert(std::minstd_rand::multiplier == 48271 && std::minstd_rand::modulus == 2147483647,
              "the minimal standard generator");

namespace {

// The generator's state must lie in [1, 2147483646]: a seed is reduced into it.
std::minstd_rand::result_type reducedSeed(std::uint32_t value) {
  // For example, a value equal to the modulus reduces to 0 and becomes 1, while 5 stays 5.
  const std::minstd_rand::result_type seed = value % std::minstd_rand::modulus;
  return seed == 0 ? 1 : seed;
}

}  // namespace

// The engine is seeded from the fixed seed if one was given, else from the params. The triangle
// draw covers every triangle index.
Venation::Venation(const HalfEdgeMesh& mesh, const VenationParams& params, std::span<const std::size_t> roots,
                   std::optional<std::uint32_t> seed)
    : surface(mesh),
      params(params),
      unit(mesh.averageEdgeLength()),
      sourcesByTriangle(mesh.triangles().size()),
      included(mesh.triangles().size(), 0),
      fixedSeed(seed),
      engine(reducedSeed(startSeed())),
      triangleDraw(0, mesh.triangles().size() - 1) {
  initRoots(roots);
  insertSources();
  publish();
}

std::uint32_t Venation::startSeed() const {
  return fixedSeed ? *fixedSeed : params.seed();
}

// Reseeding and resetting both distributions means the same seed and roots replay the same run.
void Venation::reset(std::span<const std::size_t> roots) {
  clearState();
  engine.seed(reducedSeed(startSeed()));
  realDraw.reset();
  triangleDraw.reset();
  initRoots(roots);
  insertSources();
  publish();
}

// Source buckets are emptied one by one, so their count still matches the mesh's triangles.
void Venation::clearState() {
  veins.clear();
  segmentQueue.reset();
  pendingSegments.clear();
  newest.clear();
  for (std::vector<Source>& bucket : sourcesByTriangle) {
    bucket.clear();
  }
  sourceTotal = 0;
  std::fill(included.begin(), included.end(), 0);
  includedList.clear();
  freshlyIncluded.clear();
  steps = 0;
  largestThickness = 0.0f;
  skipped = 0;
}

// Each valid root becomes a root node of thickness 0 at its vertex, in a triangle taken from the
// vertex's half-edge. That triangle joins the frontier once, even when several roots share it.
// Unusable roots are only counted in skipped.
void Venation::initRoots(std::span<const std::size_t> roots) {
  for (std::size_t index : roots) {
    // A selection made on another mesh, or a vertex no triangle uses, has no place to grow from.
    const bool onMesh = index < surface.vertices().size();
    const Vertex* vertex = onMesh ? &surface.vertices()[index] : nullptr;
    const Triangle* triangle = vertex && vertex->halfEdge ? vertex->halfEdge->triangle : nullptr;
    if (!triangle || !triangle->complete()) {
      ++skipped;
      continue;
    }
    newest.push_back(veins.addRoot({surface.position(*vertex), triangle, 0.0f}));
    const std::size_t t = surface.triangleIndex(*triangle);
    if (std::find(freshlyIncluded.begin(), freshlyIncluded.end(), t) == freshlyIncluded.end()) {
      freshlyIncluded.push_back(t);
    }
  }
}

void Venation::step() {
  ++steps;
  // The included area grows on every iterationsPerGrowthStep-th step, for example at steps 3, 6
  // and 9 for a value of 3. A value below 1 counts as 1, which grows it on every step.
  if (steps % std::max(params.iterationsPerGrowthStep(), 1) == 0) {
    includeTriangles();
  }
  growVeins();
  updateThickness();
  removeSources();
  publish();
}

// Only neighbours of the last frontier are checked. Each triangle is included once, and the newly
// included ones become the next frontier.
void Venation::includeTriangles() {
  nextFreshlyIncluded.clear();
  for (std::size_t t : freshlyIncluded) {
    surface.adjacentTriangles(surface.triangle(t), adjacent);
    for (const Triangle* neighbor : adjacent) {
      const std::size_t n = surface.triangleIndex(*neighbor);
      if (!included[n]) {
        included[n] = 1;
        includedList.push_back(n);
        nextFreshlyIncluded.push_back(n);
      }
    }
  }
  freshlyIncluded.swap(nextFreshlyIncluded);
}

void Venation::updateThickness() {
  // The recorded largest thickness only grows between resets.
  largestThickness =
      std::max(largestThickness, thicknessPass.run(veins, params.thicknessOfNewest(), params.thicknessBuildUp()));
}

void Venation::publish() {
  {
    std::lock_guard lock(publishedMutex);
    // Nodes are copied whole each time because existing nodes change thickness.
    published.nodes.assign(veins.nodes().begin(), veins.nodes().end());
    // Edges only ever grow between resets: append the new ones.
    if (published.edges.size() > veins.edges().size()) {
      published.edges.clear();
    }
    published.edges.insert(published.edges.end(), veins.edges().begin() + published.edges.size(), veins.edges().end());
    published.maxThickness = largestThickness;
    published.sourceCount = sourceTotal;
    published.stepCount = steps;
  }
  // Queued only now, so whoever pops a segment finds its node in the published graph. What does
  // not fit waits for room at a later step instead of being lost: a fast run outpaces the frames
  // that drain the queue, and a vein that is never drawn would be plainly wrong.
  queueWaitingSegments();
}

void Venation::copySnapshot(VenationSnapshot& out) const {
  {
    std::lock_guard lock(publishedMutex);
    out.nodes.assign(published.nodes.begin(), published.nodes.end());
    out.edges.assign(published.edges.begin(), published.edges.end());
    out.maxThickness = published.maxThickness;
    out.sourceCount = published.sourceCount;
    out.stepCount = published.stepCount;
  }
  // The minimum comes from the params and is read outside the lock.
  out.minThickness = params.thicknessOfNewest();
}

std::pair<float, float> Venation::thicknessRange() const {
  std::lock_guard lock(publishedMutex);
  return {params.thicknessOfNewest(), published.maxThickness};
}

// Node and triangle indices are narrowed to 32 bits. Sources are listed bucket by bucket in
// triangle order, so a restore rebuilds the same buckets.
VenationState Venation::captureState() const {
  VenationState state;
  state.nodes.reserve(veins.size());
  for (std::size_t n = 0; n < veins.size(); ++n) {
    const VeinNode& node = veins.node(n);
    const std::size_t parent = veins.parent(n);
    state.nodes.push_back({node.position, static_cast<std::uint32_t>(surface.triangleIndex(*node.triangle)),
                           node.thickness,
                           parent == VeinGraph::none ? VenationState::kNoParent : static_cast<std::uint32_t>(parent)});
  }
  state.sources.reserve(sourceTotal);
  for (std::size_t t = 0; t < sourcesByTriangle.size(); ++t) {
    for (const Source& source : sourcesByTriangle[t]) {
      state.sources.push_back({source.position, static_cast<std::uint32_t>(t),
                               static_cast<std::uint32_t>(source.closestNode), source.closestDistance});
    }
  }
  auto narrow = [](const std::vector<std::size_t>& list) {
    return std::vector<std::uint32_t>(list.begin(), list.end());
  };
  state.included = narrow(includedList);
  state.freshlyIncluded = narrow(freshlyIncluded);
  state.newest = narrow(newest);
  state.steps = static_cast<std::uint32_t>(steps);
  state.largestThickness = largestThickness;
  // The generator's whole state is one number, which only its text form shows.
  std::ostringstream generator;
  generator << engine;
  // Reading the text form back as a number gives a value that restoreState can pass straight to
  // seed.
  state.engine = static_cast<std::uint32_t>(std::stoul(generator.str()));
  state.skipped = static_cast<std::uint32_t>(skipped);
  state.lastFailures = static_cast<std::uint32_t>(lastFailures);
  return state;
}

// Nodes are re-added in their stored order, so each parent must come before its children, as it
// does in a captured state. Every non-root node queues its segment again, so the drawing side
// receives the whole graph.
void Venation::restoreState(const VenationState& state) {
  clearState();
  for (const VenationState::VeinNodeState& node : state.nodes) {
    const VeinNode vein{node.position, &surface.triangle(node.triangle), node.thickness};
    if (node.parent == VenationState::kNoParent) {
      veins.addRoot(vein);
    } else {
      veins.addChild(node.parent, vein);
      pendingSegments.push_back({veins.node(node.parent).position, node.position});
    }
  }
  for (const VenationState::SourceState& source : state.sources) {
    sourcesByTriangle[source.triangle].push_back(
        {source.position, &surface.triangle(source.triangle), source.closestNode, source.closestDistance});
  }
  sourceTotal = state.sources.size();
  for (std::uint32_t t : state.included) {
    included[t] = 1;
    includedList.push_back(t);
  }
  freshlyIncluded.assign(state.freshlyIncluded.begin(), state.freshlyIncluded.end());
  newest.assign(state.newest.begin(), state.newest.end());
  steps = static_cast<int>(state.steps);
  largestThickness = state.largestThickness;
  // A captured state lies within the generator's range, so seeding with it restores the exact
  // position in the sequence.
  engine.seed(state.engine);
  realDraw.reset();
  triangleDraw.reset();
  skipped = state.skipped;
  lastFailures = state.lastFailures;
  {
    // Another graph than the one published: publish appends only to the same one.
    std::lock_guard lock(publishedMutex);
    published.edges.clear();
  }
  publish();
}

// Segments are pushed in order until the queue refuses one. The rest stay pending, still in order,
// for a later step.
void Venation::queueWaitingSegments() {
  std::size_t sent = 0;
  while (sent < pendingSegments.size() && segmentQueue.push(pendingSegments[sent])) {
    ++sent;
  }
  pendingSegments.erase(pendingSegments.begin(), pendingSegments.begin() + static_cast<std::ptrdiff_t>(sent));
}
