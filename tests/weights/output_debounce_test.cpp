#include "weights/output_debounce.h"

#include <gtest/gtest.h>

namespace {

using Clock = OutputDebounce::Clock;
using std::chrono::milliseconds;

// Frames every 10 ms with a delay of 0.1 s: the published version of one output, as a pin would hold it.
class DebounceTest : public ::testing::Test {
 protected:
  // One frame at `at` ms with the given contents version on the object `base`; returns the pin's version.
  std::uint64_t frame(int at, std::uint64_t base, std::uint64_t version) {
    if (auto publish = debounce.update(base, version, start + milliseconds(at), 0.1f)) {
      if (*publish != published) {
        ++changes;
      }
      published = *publish;
    }
    return published;
  }

  Clock::time_point start = Clock::now();
  OutputDebounce debounce{start};
  std::uint64_t published = 0;
  int changes = 0;
};

TEST_F(DebounceTest, ANewObjectIsPublishedAtOnce) {
  EXPECT_EQ(frame(0, 7, 70), 70u);
  EXPECT_EQ(changes, 1);
}

TEST_F(DebounceTest, PaintedContentsArePublishedOnceInTheFirstFrameAfterTheDelay) {
  frame(0, 7, 70);
  // A stroke changes the contents every frame up to 200 ms, then they rest.
  int lastChange = 0;
  for (int at = 10; at <= 200; at += 10) {
    EXPECT_EQ(frame(at, 7, 1000 + at), 70u) << "held back while painting, at " << at;
    lastChange = at;
  }
  for (int at = 210; at <= lastChange + 100; at += 10) {
    EXPECT_EQ(frame(at, 7, 1000 + lastChange), 70u) << "not yet more than the delay, at " << at;
  }
  EXPECT_EQ(frame(lastChange + 101, 7, 1000 + lastChange), 1000u + lastChange);
  for (int at = lastChange + 110; at < lastChange + 1000; at += 10) {
    frame(at, 7, 1000 + lastChange);
  }
  EXPECT_EQ(changes, 2) << "one new version for the stroke, exactly once";
}

TEST_F(DebounceTest, AChangeRestartsTheWait) {
  frame(0, 7, 70);
  frame(10, 7, 71);
  frame(100, 7, 72);
  EXPECT_EQ(frame(150, 7, 72), 70u);
  EXPECT_EQ(frame(201, 7, 72), 72u);
}

}  // namespace
