/*
 * Converts a VenationState to and from named float arrays for saving a run. Every value read is
 * checked against the mesh it is restored onto. Indices and counts are split into two 16-bit
 * halves so each stays exact as a float, while positions, thicknesses and distances are stored as
 * they are. venationStateFrom refuses, with a message, at the first missing array, wrong length or
 * bad value.
 */
#include "venation/venation_state.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace {

// A 32-bit count or index as two floats of 16 bits each: every value exact.
void putIndex(std::vector<float>& out, std::uint32_t value) {
  // Example: 70000 is stored as 1 and 4464, since 1 * 65536 + 4464 = 70000; floats hold whole
  // numbers this small exactly.
  out.push_back(static_cast<float>(value >> 16));
  out.push_back(static_cast<float>(value & 0xFFFFu));
}

bool isHalf(float f) {
  // Rejects negatives, NaN, fractions and anything above 65535, so the shift in takeIndex loses no
  // bits.
  return f >= 0.0f && f <= 65535.0f && f == std::floor(f);
}

// Reads what putIndex wrote; false for halves that are no 16-bit whole numbers.
bool takeIndex(const float* at, std::uint32_t& value) {
  if (!isHalf(at[0]) || !isHalf(at[1])) {
    return false;
  }
  value = (static_cast<std::uint32_t>(at[0]) << 16) | static_cast<std::uint32_t>(at[1]);
  return true;
}

// Linear search by name; if names repeat, the first match wins.
const std::vector<float>* find(const KeptRun::Arrays& arrays, const char* name) {
  for (const auto& [key, values] : arrays) {
    if (key == name) {
      return &values;
    }
  }
  return nullptr;
}

bool finite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Node: position 3, thickness 1, triangle and parent 2 each, total 8. Source: position 3, triangle
// and closest node 2 each, distance 1, total 8. Scalars: steps 2, thickness 1, engine, skipped and
// lastFailures 2 each, total 9.
constexpr std::size_t kNodeFloats = 8;
constexpr std::size_t kSourceFloats = 8;
constexpr std::size_t kScalarFloats = 9;

}  // namespace

std::vector<std::string> venationArrayNames() {
  return {"nodes", "sources", "included", "fresh", "newest", "scalars"};
}

KeptRun::Arrays venationArrays(const VenationState& state) {
  std::vector<float> nodes;
  nodes.reserve(state.nodes.size() * kNodeFloats);
  for (const VenationState::VeinNodeState& node : state.nodes) {
    nodes.insert(nodes.end(), {node.position.x, node.position.y, node.position.z, node.thickness});
    putIndex(nodes, node.triangle);
    putIndex(nodes, node.parent);
  }
  std::vector<float> sources;
  sources.reserve(state.sources.size() * kSourceFloats);
  for (const VenationState::SourceState& source : state.sources) {
    sources.insert(sources.end(), {source.position.x, source.position.y, source.position.z});
    putIndex(sources, source.triangle);
    putIndex(sources, source.closestNode);
    sources.push_back(source.closestDistance);
  }
  auto indices = [](const std::vector<std::uint32_t>& list) {
    std::vector<float> out;
    for (std::uint32_t value : list) {
      putIndex(out, value);
    }
    return out;
  };
  std::vector<float> scalars;
  putIndex(scalars, state.steps);
  scalars.push_back(state.largestThickness);
  putIndex(scalars, state.engine);
  putIndex(scalars, state.skipped);
  putIndex(scalars, state.lastFailures);
  // The names match venationArrayNames; reading looks arrays up by name, so their order here does
  // not matter.
  return {{"nodes", std::move(nodes)},           {"sources", std::move(sources)},
          {"included", indices(state.included)}, {"fresh", indices(state.freshlyIncluded)},
          {"newest", indices(state.newest)},     {"scalars", std::move(scalars)}};
}

std::optional<VenationState> venationStateFrom(const KeptRun::Arrays& arrays, const HalfEdgeMesh& mesh,
                                               std::string& problem) {
  const std::uint32_t triangles = static_cast<std::uint32_t>(mesh.triangles().size());
  // A stored triangle must exist on this mesh and be complete.
  auto onMesh = [&](std::uint32_t t) { return t < triangles && mesh.triangle(t).complete(); };
  auto refuse = [&](std::string why) {
    problem = std::move(why);
    return std::nullopt;
  };
  // All six arrays are checked up front, so each later find returns a valid pointer.
  for (const std::string& name : venationArrayNames()) {
    if (!find(arrays, name.c_str())) {
      return refuse("no \"" + name + "\"");
    }
  }
  const std::vector<float>& nodes = *find(arrays, "nodes");
  const std::vector<float>& sources = *find(arrays, "sources");
  const std::vector<float>& scalars = *find(arrays, "scalars");
  if (nodes.size() % kNodeFloats != 0 || sources.size() % kSourceFloats != 0 || scalars.size() != kScalarFloats) {
    return refuse("arrays of the wrong length");
  }

  VenationState state;
  for (std::size_t at = 0; at < nodes.size(); at += kNodeFloats) {
    VenationState::VeinNodeState node;
    node.position = glm::vec3(nodes[at], nodes[at + 1], nodes[at + 2]);
    node.thickness = nodes[at + 3];
    const std::uint32_t index = static_cast<std::uint32_t>(state.nodes.size());
    if (!finite(node.position) || !(node.thickness >= 0.0f) || !std::isfinite(node.thickness) ||
        !takeIndex(&nodes[at + 4], node.triangle) || !takeIndex(&nodes[at + 6], node.parent) ||
        !onMesh(node.triangle) || (node.parent != VenationState::kNoParent && node.parent >= index)) {
      return refuse("vein node " + std::to_string(index) + " is damaged or lies on no triangle of this mesh");
    }
    state.nodes.push_back(node);
  }
  const std::uint32_t nodeCount = static_cast<std::uint32_t>(state.nodes.size());
  for (std::size_t at = 0; at < sources.size(); at += kSourceFloats) {
    VenationState::SourceState source;
    source.position = glm::vec3(sources[at], sources[at + 1], sources[at + 2]);
    source.closestDistance = sources[at + 7];
    if (!finite(source.position) || !takeIndex(&sources[at + 3], source.triangle) ||
        !takeIndex(&sources[at + 5], source.closestNode) || !onMesh(source.triangle) ||
        source.closestNode >= std::max<std::uint32_t>(nodeCount, 1) || !(source.closestDistance >= 0.0f)) {
      return refuse("source " + std::to_string(state.sources.size()) +
                    " is damaged or lies on no triangle of this mesh");
    }
    state.sources.push_back(source);
  }
  // With unique set, a value seen twice fails the whole array, just as an odd length or an
  // out-of-range value does.
  auto readIndices = [&](const char* name, std::uint32_t bound, std::vector<std::uint32_t>& out, bool unique) {
    const std::vector<float>& values = *find(arrays, name);
    if (values.size() % 2 != 0) {
      return false;
    }
    std::set<std::uint32_t> seen;
    for (std::size_t at = 0; at < values.size(); at += 2) {
      std::uint32_t value = 0;
      if (!takeIndex(&values[at], value) || value >= bound || (unique && !seen.insert(value).second)) {
        return false;
      }
      out.push_back(value);
    }
    return true;
  };
  if (!readIndices("included", triangles, state.included, true) ||
      !readIndices("fresh", triangles, state.freshlyIncluded, true) ||
      !readIndices("newest", nodeCount, state.newest, true)) {
    return refuse("the growth region or the newest nodes name triangles or nodes that do not exist");
  }
  // Scalar layout: steps at 0–1, largest thickness at 2, engine at 3–4, skipped at 5–6,
  // lastFailures at 7–8.
  state.largestThickness = scalars[2];
  if (!takeIndex(&scalars[0], state.steps) || !takeIndex(&scalars[3], state.engine) ||
      !takeIndex(&scalars[5], state.skipped) || !takeIndex(&scalars[7], state.lastFailures) ||
      state.steps > static_cast<std::uint32_t>(std::numeric_limits<int>::max()) || state.engine == 0 ||
      state.engine >= 2147483647u || !(state.largestThickness >= 0.0f) || !std::isfinite(state.largestThickness)) {
    return refuse("the step count, the generator or the thickness is damaged");
  }
  return state;
}
