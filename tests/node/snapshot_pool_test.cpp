// The snapshot pool between a simulation's worker and the UI thread: a held snapshot is never
// rewritten, a full pool skips a publication instead of allocating, released slots come back, and
// snapshots outlive the pool's owner.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "node/snapshot_pool.h"

namespace {

using State = std::vector<int>;

auto fillWith(int value) {
  return [value](State& slot) { std::fill(slot.begin(), slot.end(), value); };
}

TEST(SnapshotPool, TakesOnlyTheNewestPublicationAndOnlyOnce) {
  auto pool = SnapshotPool<State>::create(State(3, 0));
  EXPECT_EQ(pool->take(), nullptr) << "nothing published yet";
  ASSERT_TRUE(pool->publish(fillWith(1)));
  ASSERT_TRUE(pool->publish(fillWith(2)));
  auto newest = pool->take();
  ASSERT_NE(newest, nullptr);
  EXPECT_EQ(*newest, State(3, 2));
  EXPECT_EQ(pool->take(), nullptr) << "a snapshot is taken once";
}

TEST(SnapshotPool, HeldSnapshotsAreNeverRewrittenAndAFullPoolSkipsInsteadOfGrowing) {
  auto pool = SnapshotPool<State>::create(State(3, 0), 3);
  std::vector<std::shared_ptr<const State>> held;
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(pool->publish(fillWith(i)));
    held.push_back(pool->take());
  }
  EXPECT_FALSE(pool->publish(fillWith(99))) << "every slot is held";
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(*held[i - 1], State(3, i));
  }
  held[1].reset();
  ASSERT_TRUE(pool->publish(fillWith(4))) << "a released slot comes back";
  EXPECT_EQ(*pool->take(), State(3, 4));
  EXPECT_EQ(*held[0], State(3, 1));
  EXPECT_EQ(*held[2], State(3, 3));
}

// A step that writes value into the slot it is given, counting the steps that ran.
struct Stepper {
  int steps = 0;
  auto operator()(int value) {
    return [this, value](State* slot) {
      ++steps;
      if (slot != nullptr) {
        fillWith(value)(*slot);
      }
    };
  }
};

TEST(SnapshotPool, StepsAlwaysAndPublishesOnRequestOnlyRetryingWhenFull) {
  auto pool = SnapshotPool<State>::create(State(1, 0), 2);
  Stepper step;
  EXPECT_FALSE(pool->stepAndPublishIfRequested(step(1)));
  EXPECT_EQ(pool->take(), nullptr) << "not asked for";
  pool->request();
  EXPECT_TRUE(pool->stepAndPublishIfRequested(step(2)));
  auto first = pool->take();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, State(1, 2));
  pool->stepAndPublishIfRequested(step(3));
  EXPECT_EQ(pool->take(), nullptr) << "one request, one publication";

  pool->request();
  pool->publish(fillWith(4));
  auto second = pool->take();  // both slots now held
  EXPECT_FALSE(pool->stepAndPublishIfRequested(step(5)));
  EXPECT_EQ(pool->take(), nullptr);
  first.reset();
  EXPECT_TRUE(pool->stepAndPublishIfRequested(step(6)));
  auto retried = pool->take();
  ASSERT_NE(retried, nullptr) << "the request survives a full pool";
  EXPECT_EQ(*retried, State(1, 6));
  EXPECT_EQ(*second, State(1, 4)) << "a held snapshot is not rewritten";
  EXPECT_EQ(step.steps, 5) << "the step runs whether or not it publishes";
}

TEST(SnapshotPool, SnapshotsOutliveTheirPool) {
  auto pool = SnapshotPool<State>::create(State(2, 0));
  pool->publish(fillWith(8));
  auto snapshot = pool->take();
  pool.reset();
  EXPECT_EQ(*snapshot, State(2, 8));
}

}  // namespace
