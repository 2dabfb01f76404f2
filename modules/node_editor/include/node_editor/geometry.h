// Plain 2D vectors, rectangles and colours of the node-editor canvas (no GUI dependency).
#pragma once

#include <algorithm>
#include <cmath>

namespace norvale::node_editor {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  friend constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
  friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
};

inline float lengthSquared(Vec2 v) {
  return v.x * v.x + v.y * v.y;
}
inline float length(Vec2 v) {
  return std::sqrt(lengthSquared(v));
}

// Axis-aligned rectangle; `min` is the top-left corner (y grows downwards, as on screen).
struct Rect {
  Vec2 min;
  Vec2 max;

  static constexpr Rect fromPositionSize(Vec2 position, Vec2 size) { return {position, position + size}; }
  constexpr Vec2 size() const { return max - min; }
  constexpr Vec2 center() const { return (min + max) * 0.5f; }
  constexpr bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
  constexpr bool overlaps(const Rect& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
  constexpr bool empty() const { return !(max.x > min.x && max.y > min.y); }
  constexpr Rect translated(Vec2 d) const { return {min + d, max + d}; }
  constexpr Rect expanded(float m) const { return {{min.x - m, min.y - m}, {max.x + m, max.y + m}}; }
  friend constexpr bool operator==(const Rect& a, const Rect& b) = default;
};

// The smallest rectangle holding both corners, whatever their order (a drag rectangle).
inline Rect rectBetween(Vec2 a, Vec2 b) {
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

inline Rect unite(const Rect& a, const Rect& b) {
  return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)},
          {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}

// RGBA colour, four floats in 0..1.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  friend constexpr bool operator==(const Color& a, const Color& b) = default;
};

}  // namespace norvale::node_editor
