#include "petal_shapes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

// Half-width of the Platycodon lobe along its length: the fused base, widest at 55 % of the length,
// then rounded shoulders narrowing to a drawn-out sharp tip.
float platycodonHalfWidth(float v) {
  constexpr float kWidest = 0.55f;
  if (v <= kWidest) {
    return 0.24f + 0.68f * std::sin(0.5f * kPi * v / kWidest);
  }
  const float s = (v - kWidest) / (1.0f - kWidest);
  return 0.92f * std::pow(std::max(0.0f, std::cos(0.5f * kPi * s)), 1.3f);
}

constexpr float kMimulusHalfAngle = 1.0f;
constexpr float kMimulusBase = 0.12f;

// Radius of the Mimulus rim at angle theta from the petal's axis: gently scalloped, notched in the
// middle and rounded off towards the sides.
float mimulusRim(float theta) {
  const float side = theta / kMimulusHalfAngle;
  const float rounded = 1.0f - 0.25f * std::pow(side, 4.0f);
  const float scallops = 1.0f + 0.035f * std::cos(7.0f * theta);
  const float notch = 1.0f - 0.16f * std::exp(-(theta * theta) / (0.11f * 0.11f));
  return 1.4f * rounded * scallops * notch;
}

// The lobe opens from a narrow claw, so rows near the base span a smaller angle.
float mimulusAngle(float u, float v) {
  return (2.0f * u - 1.0f) * kMimulusHalfAngle * (0.35f + 0.65f * std::sin(0.5f * kPi * std::min(1.0f, 1.6f * v)));
}

}  // namespace

PetalShape platycodonPetal() {
  PetalShape shape;
  shape.pointedTip = true;
  shape.outline = [](float u, float v) {
    return glm::vec2((2.0f * u - 1.0f) * platycodonHalfWidth(v), 2.0f * v - 1.0f);
  };
  shape.height = [](glm::vec2 p, float, float v) {
    const float across = p.x / 0.92f;
    // Cupped across, more towards the middle of the lobe; the tip bends back out of the bell.
    const float cup = 0.42f * across * across * (0.6f + 0.4f * std::sin(kPi * v));
    const float flare = 0.35f * v * v - 0.15f;
    return cup + flare;
  };
  return shape;
}

PetalShape mimulusPetal() {
  PetalShape shape;
  shape.outline = [](float u, float v) {
    const float theta = mimulusAngle(u, v);
    const float radius = kMimulusBase + (mimulusRim(theta) - kMimulusBase) * v;
    return glm::vec2(radius * std::sin(theta), radius * std::cos(theta) - 0.75f);
  };
  shape.height = [](glm::vec2 p, float u, float v) {
    const float theta = mimulusAngle(u, v);
    // A shallow cup whose rim ripples up and down.
    const float cup = 0.18f * p.x * p.x + 0.25f * std::sin(kPi * 0.5f * v) - 0.12f;
    const float ripple = 0.05f * std::sin(9.0f * theta) * v * v * v;
    return cup + ripple;
  };
  return shape;
}
