// Readers of a growing network: while a thread steps the model, the UI side drains the segment
// queue, copies the graph for colours and builds imprints every few milliseconds. What they read
// is always one step boundary. Runs under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <unordered_set>
#include <vector>

#include "mesh/elements/position_key.h"
#include "venation/venation.h"
#include "venation/venation_imprint.h"
#include "venation_fixtures.h"

namespace {

using namespace venation_test;

TEST(VenationConcurrency, ReadersSeeWholeStepsWhileTheModelGrows) {
  const auto mesh = grid(60);
  VenationParams params;
  const VenationImprintParams imprintParams;
  Venation venation(*mesh, params, std::vector<std::size_t>{0, 1830, 3599}, seed);

  std::atomic<bool> done{false};
  std::thread worker([&] {
    int quiet = 0;
    for (int step = 0; step < 3000 && quiet < 50; ++step) {
      venation.step();
      quiet = venation.newestNodes().empty() ? quiet + 1 : 0;
    }
    done.store(true);
  });

  std::unordered_set<PositionKey, PositionKeyHash> drawnEnds;
  VenationSnapshot snapshot;
  int reads = 0;
  const auto readOnce = [&] {
    VeinSegment segment;
    while (venation.segments().pop(segment)) {
      drawnEnds.insert(PositionKey(segment.end));
    }
    venation.copySnapshot(snapshot);
    // A step boundary: every node has its thickness and every popped segment's node is there.
    std::unordered_set<PositionKey, PositionKeyHash> nodes;
    for (const VeinNode& node : snapshot.nodes) {
      if (snapshot.stepCount > 0) {
        ASSERT_GE(node.thickness, snapshot.minThickness);
        ASSERT_LE(node.thickness, snapshot.maxThickness);
      }
      nodes.insert(PositionKey(node.position));
    }
    for (const PositionKey& end : drawnEnds) {
      ASSERT_TRUE(nodes.contains(end));
    }
    ASSERT_EQ(snapshot.edges.size(), snapshot.nodes.size() - 3);
    const VenationImprint imprint(*mesh, venation, imprintParams);
    ASSERT_EQ(imprint.values().size(), mesh->vertices().size());
    ++reads;
  };
  while (!done.load()) {
    readOnce();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  worker.join();
  readOnce();
  EXPECT_GT(reads, 1);
  EXPECT_GT(snapshot.nodes.size(), 3u) << "the network grew";
}

}  // namespace
