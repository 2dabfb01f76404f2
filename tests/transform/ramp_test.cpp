// Ramps: the stop list that "stops" grows and shrinks, the curve between stops, and
// the normalisation of the input to its own range.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "transform/ramp.h"

namespace {

using Values = std::vector<float>;
using Colors = std::vector<glm::vec3>;

const glm::vec3 black(0.0f);
const glm::vec3 white(1.0f);
const glm::vec3 red(1.0f, 0.0f, 0.0f);
const glm::vec3 blue(0.0f, 0.0f, 1.0f);

// Sets stop k's position and value through the entries the panel edits.
template <class T>
void setStop(RampParams<T>& params, std::size_t k, float position, typename T::Type value) {
  // Entries alternate position and value, so stop k's value is entry 2k+1; its name depends on the
  // label ("value", "color"), so it is read rather than built.
  ResizableParameterGroup& stops = params.stopValues;
  stops.entry("position " + std::to_string(k)).commit(position);
  stops.entry(stops.entries()[2 * k + 1].name).commit(value);
}

template <class T>
void setStopCount(RampParams<T>& params, int count) {
  // The commit alone only changes the count; syncStops adds or drops stop entries to match it.
  params.configuration.entry("stops").commit(count);
  params.syncStops();
}

std::vector<std::string> entryNames(const ParameterGroup& group) {
  std::vector<std::string> names;
  for (const ParameterEntry& entry : group.entries()) {
    names.push_back(entry.name);
  }
  return names;
}

std::vector<float> positions(const RampParams<Color3Value>& params) {
  std::vector<float> result;
  // collectStops yields the stops sorted by position.
  for (const RampStop<Color3Value>& stop : params.collectStops()) {
    result.push_back(stop.position);
  }
  return result;
}

TEST(RampParams, FreshRampsHaveTwoDefaultStopsAtZeroAndHalf) {
  const RampParams<FloatValue> values("value", 0.0f);
  EXPECT_EQ(entryNames(values.stopValues),
            (std::vector<std::string>{"position 0", "value 0", "position 1", "value 1"}));
  const RampParams<Color3Value> colors("color", glm::vec3(0.15f));
  const std::vector<RampStop<Color3Value>> stops = colors.collectStops();
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(stops[0].position, 0.0f);
  EXPECT_EQ(stops[1].position, 0.5f);
  EXPECT_EQ(stops[1].value, glm::vec3(0.15f));
}

TEST(RampParams, StopsAreAddedUpToOneAndRemovedFromTheEnd) {
  RampParams<Color3Value> params("color", glm::vec3(0.15f));
  setStop(params, 0, 0.0f, red);

  // From two stops at 0 and 0.5, the two new stops split the span from 0.5 up to 1 in equal steps:
  // 0.75 and 1.0.
  setStopCount(params, 4);
  EXPECT_EQ(positions(params), (std::vector<float>{0.0f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(entryNames(params.stopValues).back(), "color 3");
  EXPECT_EQ(params.collectStops()[3].value, glm::vec3(0.15f)) << "new stops take the default value";

  // Stops are dropped from the end: stop 0 keeps the red set earlier, and the group is back to two
  // pairs of entries.
  setStopCount(params, 2);
  EXPECT_EQ(positions(params), (std::vector<float>{0.0f, 0.5f}));
  EXPECT_EQ(params.collectStops()[0].value, red) << "the stops that stay keep their values";
  EXPECT_EQ(entryNames(params.stopValues).size(), 4u);

  // The count is clamped to maxStops, and collectStops returns exactly that many.
  setStopCount(params, 2000000000);
  EXPECT_EQ(params.stopCount(), RampParams<Color3Value>::maxStops) << "a huge typed count is brought down";
  EXPECT_EQ(params.collectStops().size(), static_cast<std::size_t>(RampParams<Color3Value>::maxStops));
}

TEST(RampParams, StopsAreSortedByPositionKeepingTheOrderOfEqualOnes) {
  RampParams<Color3Value> params("color", black);
  setStopCount(params, 3);
  // Stops 0 and 2 share position 0.8; red (stop 0) must stay ahead of white (stop 2), so the sort
  // is stable.
  setStop(params, 0, 0.8f, red);
  setStop(params, 1, 0.2f, blue);
  setStop(params, 2, 0.8f, white);
  const std::vector<RampStop<Color3Value>> stops = params.collectStops();
  ASSERT_EQ(stops.size(), 3u);
  EXPECT_EQ(stops[0].value, blue);
  EXPECT_EQ(stops[1].value, red);
  EXPECT_EQ(stops[2].value, white);
}

TEST(Ramp, DefaultValueRampOutputsZero) {
  // Both default stops hold the default value 0, so every input maps to 0 whatever its range.
  const RampParams<FloatValue> params("value", 0.0f);
  const Ramp<FloatValue> ramp(Values{-3.0f, 1.0f, 7.5f, 2.0f}, params);
  EXPECT_EQ(ramp.output, (Values{0, 0, 0, 0}));
}

TEST(Ramp, ColoursFollowTheInputNormalisedToItsOwnRange) {
  RampParams<Color3Value> params("color", black);
  setStop(params, 0, 0.0f, black);
  setStop(params, 1, 1.0f, white);
  struct Case {
    const char* name;
    Values input;
    Colors expected;
  };
  // Inputs are normalised as (x - min) / (max - min): 15 over 10..20 gives 0.5, half way from
  // black to white. When all inputs are equal, the range is empty and the last stop is used.
  const Case cases[] = {
      {"10, 15, 20", {10, 15, 20}, {black, glm::vec3(0.5f), white}},
      {"order does not matter", {20, 10, 15}, {white, black, glm::vec3(0.5f)}},
      {"all equal take the last stop", {3, 3, 3}, {white, white, white}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const Ramp<Color3Value> ramp(row.input, params);
    EXPECT_EQ(ramp.output, row.expected);
  }
}

TEST(Ramp, RefillsInPlaceWithNewValuesAndStops) {
  RampParams<FloatValue> params("value", 0.0f);
  // Stops 0 to 0 and 1 to 10: input 0, 4, 2 normalised over 0..4 is 0, 1, 0.5, giving 0, 10, 5;
  // after the last stop becomes 20, apply doubles them in the same storage.
  setStop(params, 0, 0.0f, 0.0f);
  setStop(params, 1, 1.0f, 10.0f);
  Ramp<FloatValue> ramp(Values{0, 1, 2}, params);
  const float* storage = ramp.output.data();
  ramp.update(Values{0, 4, 2});
  EXPECT_EQ(ramp.output, (Values{0, 10, 5}));
  setStop(params, 1, 1.0f, 20.0f);
  ramp.apply();
  EXPECT_EQ(ramp.output, (Values{0, 20, 10}));
  EXPECT_EQ(ramp.output.data(), storage);
}

TEST(Ramp, EvaluateBetweenAndBeyondTheStops) {
  // Two stops at 0.5 make a hard step between red and blue.
  const std::vector<RampStop<Color3Value>> step = {{0.0f, black}, {0.5f, red}, {0.5f, blue}, {1.0f, white}};
  struct Case {
    const char* name;
    float x;
    glm::vec3 expected;
  };
  const Case cases[] = {
      {"below the first stop", -1.0f, black},
      {"at the first stop", 0.0f, black},
      {"halfway towards the first of the pair", 0.25f, glm::vec3(0.5f, 0.0f, 0.0f)},
      {"at the pair: the first of the two", 0.5f, red},
      {"just above the pair: from the second", 0.5001f, glm::vec3(0.0002f, 0.0002f, 1.0f)},
      {"halfway from the second to the end", 0.75f, glm::vec3(0.5f, 0.5f, 1.0f)},
      {"above every stop", 2.0f, white},
      {"not a number", NAN, white},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // evaluate is static and takes an already sorted stop list directly, with no parameters
    // involved.
    const glm::vec3 value = Ramp<Color3Value>::evaluate(row.x, step);
    for (int c = 0; c < 3; ++c) {
      // The 1e-4 tolerance absorbs float rounding in the interpolation.
      EXPECT_NEAR(value[c], row.expected[c], 1e-4f) << "channel " << c;
    }
  }
}

}  // namespace
