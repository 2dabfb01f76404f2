// Angle wrapping into (0, 2π] and the pole-crossing rule behind the up-vector flip.
#include <cmath>

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "camera/orbit_angles.h"

namespace {

constexpr float kPi = glm::pi<float>();
constexpr float kTurn = glm::two_pi<float>();

// The range is (0, 2π]: a whole number of turns, zero included, maps to 2π rather than 0, and a
// negative angle gets turns added, e.g. −0.5 → 2π − 0.5 ≈ 5.783.
TEST(WrapAngle, BoundariesMapIntoTheHalfOpenTurn) {
  struct Row {
    const char* name;
    float angle;
    float wrapped;
  };
  const Row rows[] = {
      {"zero is a whole turn", 0.0f, kTurn},    {"one turn stays", kTurn, kTurn},
      {"two turns", 2.0f * kTurn, kTurn},       {"minus one turn", -kTurn, kTurn},
      {"small positive", 0.5f, 0.5f},           {"small negative", -0.5f, kTurn - 0.5f},
      {"just past a turn", kTurn + 0.5f, 0.5f}, {"several turns back", -3.0f * kTurn + 1.0f, 1.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NEAR(wrapAngle(row.angle), row.wrapped, 1e-5f);
  }
}

// Sweeps −40 to 40 in steps of 0.37; matching cosine and sine show the wrapped angle differs from
// the input only by whole turns.
TEST(WrapAngle, KeepsTheDirectionAndStaysInRange) {
  for (float angle = -40.0f; angle <= 40.0f; angle += 0.37f) {
    SCOPED_TRACE(angle);
    const float wrapped = wrapAngle(angle);
    EXPECT_GT(wrapped, 0.0f);
    EXPECT_LE(wrapped, kTurn);
    EXPECT_NEAR(std::cos(wrapped), std::cos(angle), 1e-4f);
    EXPECT_NEAR(std::sin(wrapped), std::sin(angle), 1e-4f);
  }
}

// Poles lie at every multiple of π, 0 and 2π being the top one. The rows fit counting the
// multiples in (lower, upper] of the two angles, whichever way the step goes, and flipping when
// that count is odd: 0.1 → 0.0 excludes 0, 2π → 2π − 0.1 includes 2π, and π/2 → π/2 − 2π holds −π
// and 0, an even two.
TEST(CrossesPoleOddTimes, CountsPolesAtEveryMultipleOfPi) {
  struct Row {
    const char* name;
    float before;
    float after;
    bool flips;
  };
  const Row rows[] = {
      {"over the top pole downward", 0.1f, -0.1f, true},
      {"over the top pole upward", kTurn - 0.1f, kTurn + 0.1f, true},
      {"over the bottom pole", kPi - 0.1f, kPi + 0.1f, true},
      {"back over the bottom pole", kPi + 0.1f, kPi - 0.1f, true},
      {"inside a hemisphere", 0.1f, 0.2f, false},
      {"ending on the top pole counts", kTurn - 0.1f, kTurn, true},
      {"leaving it forward does not", kTurn, kTurn + 0.1f, false},
      {"leaving it backward does", kTurn, kTurn - 0.1f, true},
      {"reaching zero from above does not", 0.1f, 0.0f, false},
      {"both poles in one step", kPi / 2.0f, kPi / 2.0f - kTurn, false},
      {"three poles in one step", 0.1f, 0.1f - 3.0f * kPi, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(crossesPoleOddTimes(row.before, row.after), row.flips);
  }
}

}  // namespace
