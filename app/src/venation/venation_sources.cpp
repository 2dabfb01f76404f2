// Scattering sources over the mesh, and removing those that veins have reached.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "mesh/util/geometry.h"
#include "venation/venation.h"

namespace {

// Large enough for any mesh, small enough that a typed-in huge density cannot overflow.
constexpr double maxSourceTarget = 1e12;

}  // namespace

void Venation::insertSources() {
  const double wanted = static_cast<double>(surface.triangles().size()) * params.sourcesPerTriangle();
  // Half away from zero, as round does.
  const auto target = static_cast<std::uint64_t>(std::round(std::clamp(wanted, 0.0, maxSourceTarget)));
  const auto maxFailures = static_cast<std::uint64_t>(std::max(params.maxFailedInserts(), 1));
  std::uint64_t inserted = 0;
  std::uint64_t failed = 0;
  while (inserted < target && failed < maxFailures) {
    const Triangle& triangle = surface.triangle(triangleDraw(engine));
    const float a = realDraw(engine);
    const float b = realDraw(engine);
    // Not uniform over the area, and kept so: the weights shape where sources crowd.
    const float w0 = a;
    const float w1 = (1.0f - a) * b;
    const float w2 = (1.0f - a) - (1.0f - a) * b;
    const std::array<glm::vec3, 3> p = surface.trianglePositions(triangle);
    const Source potentialSource{(w0 * p[0] + w1 * p[1]) + w2 * p[2], &triangle};
    if (fitsAmongSources(potentialSource)) {
      addSource(potentialSource);
      ++inserted;
    } else {
      ++failed;
    }
  }
  lastFailures = static_cast<std::size_t>(failed);
}

bool Venation::fitsAmongSources(const Source& candidate) const {
  const float birthDistSources = params.birthDistanceToSources() * unit;
  bool viable = true;
  floodTriangles(surface, *candidate.triangle, [&](const Triangle* triangle) {
    for (const Source& source : sourcesByTriangle[surface.triangleIndex(*triangle)]) {
      if (glm::distance(source.position, candidate.position) < birthDistSources) {
        viable = false;
        return false;
      }
    }
    const std::array<glm::vec3, 3> corners = surface.trianglePositions(*triangle);
    return std::any_of(corners.begin(), corners.end(), [&](const glm::vec3& corner) {
      return glm::distance(corner, candidate.position) < birthDistSources;
    });
  });
  return viable;
}

void Venation::addSource(const Source& source) {
  sourcesByTriangle[surface.triangleIndex(*source.triangle)].push_back(source);
  ++sourceTotal;
}

void Venation::removeSources() {
  const float kill = params.killDistanceToVeins() * unit;
  const float birth = params.birthDistanceToVeins() * unit;
  for (std::size_t t = 0; t < sourcesByTriangle.size(); ++t) {
    std::vector<Source>& bucket = sourcesByTriangle[t];
    if (bucket.empty()) {
      continue;
    }
    const bool active = included[t] != 0;
    if (!active) {
      // Active sources meet this step's nodes at the start of the next growth instead.
      for (Source& source : bucket) {
        updateClosestNode(source);
      }
    }
    // A vein consumes the active sources it reaches and keeps new ones from arising near it.
    const float reach = active ? kill : birth;
    sourceTotal -= std::erase_if(bucket, [&](const Source& source) { return source.closestDistance <= reach; });
  }
}
