// PositionKey: a position as a hash key that matches only bitwise-equal coordinates, the rule by which
// attribute indices merge into one vertex (so -0 and 0 differ and nearly equal positions stay apart).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include <glm/vec3.hpp>

struct PositionKey {
  std::uint32_t bits[3];

  explicit PositionKey(const glm::vec3& p)
      : bits{std::bit_cast<std::uint32_t>(p.x), std::bit_cast<std::uint32_t>(p.y), std::bit_cast<std::uint32_t>(p.z)} {}
  bool operator==(const PositionKey&) const = default;
};

struct PositionKeyHash {
  std::size_t operator()(const PositionKey& key) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::uint32_t b : key.bits) {
      h ^= b;
      h *= 0xFF51AFD7ED558CCDull;
      h ^= h >> 32;
    }
    return static_cast<std::size_t>(h);
  }
};
