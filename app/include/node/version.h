// Version hashing of pin data: the handle's address, optionally folded with the contents.
#pragma once

#include <cstdint>
#include <iterator>
#include <type_traits>

#include <boost/container_hash/hash.hpp>
#include <glm/vec3.hpp>

#include "node/pin.h"

// The hash of the handle's stored address; 0 for an empty handle.
inline std::uint64_t handleVersion(const PinData& data) {
  return boost::hash<PinData>()(data);
}

// `version` folded with a hash of every element of `values` (floats, ints, glm::vec3, ...): a
// refill with different values gives a different version, one with identical values the same.
// Linear in the size; nodes that refill outputs in place pay it every frame.
template <class Range>
std::uint64_t foldContents(std::uint64_t version, const Range& values) {
  std::size_t seed = version;
  for (const auto& value : values) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, glm::vec3>) {
      boost::hash_combine(seed, value.x);
      boost::hash_combine(seed, value.y);
      boost::hash_combine(seed, value.z);
    } else {
      boost::hash_combine(seed, value);
    }
  }
  return seed;
}
