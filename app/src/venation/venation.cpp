#include "venation/venation.h"

#include <algorithm>

static_assert(std::minstd_rand::multiplier == 48271 && std::minstd_rand::modulus == 2147483647,
              "the minimal standard generator");

namespace {

// The generator's state must lie in [1, 2147483646]: a seed is reduced into it.
std::minstd_rand::result_type reducedSeed(std::uint32_t value) {
  const std::minstd_rand::result_type seed = value % std::minstd_rand::modulus;
  return seed == 0 ? 1 : seed;
}

}  // namespace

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

void Venation::reset(std::span<const std::size_t> roots) {
  clearState();
  engine.seed(reducedSeed(startSeed()));
  realDraw.reset();
  triangleDraw.reset();
  initRoots(roots);
  insertSources();
  publish();
}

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
  if (steps % std::max(params.iterationsPerGrowthStep(), 1) == 0) {
    includeTriangles();
  }
  growVeins();
  updateThickness();
  removeSources();
  publish();
}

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
  largestThickness =
      std::max(largestThickness, thicknessPass.run(veins, params.thicknessOfNewest(), params.thicknessBuildUp()));
}

void Venation::publish() {
  {
    std::lock_guard lock(publishedMutex);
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
  std::size_t sent = 0;
  while (sent < pendingSegments.size() && segmentQueue.push(pendingSegments[sent])) {
    ++sent;
  }
  pendingSegments.erase(pendingSegments.begin(), pendingSegments.begin() + static_cast<std::ptrdiff_t>(sent));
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
  out.minThickness = params.thicknessOfNewest();
}

std::pair<float, float> Venation::thicknessRange() const {
  std::lock_guard lock(publishedMutex);
  return {params.thicknessOfNewest(), published.maxThickness};
}
