// Link curves: cubic beziers leaving outputs to the right and entering inputs from the left.
#include "node_editor/link_curve.h"

#include <algorithm>
#include <limits>

namespace norvale::node_editor {

namespace {

constexpr int kPickSegments = 24;
constexpr float kMinReach = 20.0f;

float directionOf(PinKind kind) {
  return kind == PinKind::Output ? 1.0f : -1.0f;
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = lengthSquared(ab);
  const float t = len2 > 0.0f ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
  return length(p - (a + ab * t));
}

}  // namespace

LinkCurve linkCurve(Vec2 start, PinKind startKind, Vec2 end, PinKind endKind, float strength) {
  // Short links get short handles, so that pins close together do not loop.
  const float reach = std::max(std::min(strength, 0.5f * length(end - start)), kMinReach);
  return LinkCurve{
      {start, start + Vec2{directionOf(startKind) * reach, 0.0f}, end + Vec2{directionOf(endKind) * reach, 0.0f}, end}};
}

Vec2 pointOnCurve(const LinkCurve& curve, float t) {
  const float u = 1.0f - t;
  const auto& p = curve.points;
  return p[0] * (u * u * u) + p[1] * (3.0f * u * u * t) + p[2] * (3.0f * u * t * t) + p[3] * (t * t * t);
}

float distanceToCurve(const LinkCurve& curve, Vec2 p) {
  float best = std::numeric_limits<float>::max();
  Vec2 previous = curve.points[0];
  for (int i = 1; i <= kPickSegments; ++i) {
    const Vec2 next = pointOnCurve(curve, static_cast<float>(i) / kPickSegments);
    best = std::min(best, distanceToSegment(p, previous, next));
    previous = next;
  }
  return best;
}

}  // namespace norvale::node_editor
