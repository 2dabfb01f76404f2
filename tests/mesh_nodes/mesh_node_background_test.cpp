// The Mesh node loading large files on a worker: the previous mesh stays published until the new one
// is complete, a load can be cancelled or replaced, a failure keeps the previous mesh, and destroying
// the node mid-load leaves no thread behind. Threaded: these run under ThreadSanitizer too.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "mesh/mesh_node.h"
#include "mesh/ply.h"
#include "support/grid_ply.h"
#include "support/temp_path.h"

namespace {

MeshLoadPhase phaseLabelled(const char* label) {
  for (MeshLoadPhase phase : {MeshLoadPhase::Reading, MeshLoadPhase::Parsing, MeshLoadPhase::Building}) {
    if (std::string(label) == meshLoadPhaseLabel(phase)) {
      return phase;
    }
  }
  ADD_FAILURE() << "no phase is labelled " << label;
  return MeshLoadPhase::Reading;
}

std::size_t threadCount() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    ++count;
  }
  return count;
}

class MeshNodeBackgroundTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    largeGrid = testsupport::writeGridPly(400, "orvessa_grid_400.ply");
    otherGrid = testsupport::writeGridPly(450, "orvessa_grid_450.ply");
    // A sanitizer's runtime starts a helper thread with the process's first thread and keeps it: start
    // one here, so that counting threads in a test sees only the node's.
    std::thread([] {}).join();
  }
  void SetUp() override {
    previous = std::filesystem::current_path();
    std::filesystem::current_path(ORVESSA_SOURCE_DIR);
    node = std::make_unique<MeshNode>(nextId);
    first = node->mesh;
    ASSERT_NE(first, nullptr);
  }
  void TearDown() override {
    node.reset();
    if (!previous.empty()) {
      std::filesystem::current_path(previous);
    }
  }

  void requestCustom(const std::string& path) {
    node->useCustom = true;
    node->customPath = path;
    node->requestLoad();
  }
  std::string statusText() const { return node->statusText(StatusMessage::Clock::now()).value_or("-"); }

  static inline std::string largeGrid, otherGrid;
  int nextId = 1;
  std::unique_ptr<MeshNode> node;
  std::shared_ptr<Mesh> first;
  std::filesystem::path previous;
};

TEST_F(MeshNodeBackgroundTest, LargeFileShowsProgressThenAppearsInAnUpdate) {
  requestCustom(largeGrid);
  ASSERT_TRUE(node->loadProgress().has_value()) << "a large file loads in the background";
  EXPECT_EQ(node->mesh, first);
  EXPECT_EQ(node->outputs[0].data, first);
  const auto now = std::chrono::steady_clock::now();
  ASSERT_TRUE(node->nextChange(now).has_value());
  EXPECT_LE(*node->nextChange(now), now + std::chrono::milliseconds(100)) << "progress needs frames";

  // The frame loop's side: update until the worker is done, watching the phase only move forward.
  float fraction = 0.0f;
  const auto deadline = now + std::chrono::seconds(60);
  while (node->mesh == first && std::chrono::steady_clock::now() < deadline) {
    if (const auto progress = node->loadProgress()) {
      EXPECT_GE(progress->fraction, fraction);
      fraction = progress->fraction;
      // The bar moves within the share of the phase its label names, never past it.
      const MeshLoadPhase phase = phaseLabelled(progress->phase);
      EXPECT_GE(fraction, meshLoadPhaseStart(phase));
      EXPECT_LE(fraction, meshLoadFraction({phase, 1.0f}));
    }
    node->update({});
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_NE(node->mesh, first);
  EXPECT_EQ(node->outputs[0].data, node->mesh);
  EXPECT_EQ(node->mesh->elements.vertices().size(), 400u * 400u);
  EXPECT_EQ(statusText(), "Successfully loaded.");
  EXPECT_EQ(node->shownCustomPath, largeGrid);
  EXPECT_FALSE(node->loadProgress().has_value());
}

TEST_F(MeshNodeBackgroundTest, CancelledLoadNeverPublishes) {
  const std::string statusBefore = statusText();
  requestCustom(largeGrid);
  node->cancelLoad();
  EXPECT_FALSE(node->loadProgress().has_value());
  node->waitForCancelledLoads();
  node->update({});
  EXPECT_EQ(node->mesh, first);
  EXPECT_EQ(node->outputs[0].data, first);
  EXPECT_EQ(statusText(), statusBefore);
  EXPECT_TRUE(node->useCustom);
}

TEST_F(MeshNodeBackgroundTest, ASecondRequestReplacesTheFirst) {
  requestCustom(largeGrid);
  requestCustom(otherGrid);
  ASSERT_TRUE(node->waitForLoad());
  EXPECT_EQ(node->mesh->elements.vertices().size(), 450u * 450u);
  const std::shared_ptr<Mesh> second = node->mesh;
  node->waitForCancelledLoads();
  node->update({});
  EXPECT_EQ(node->mesh, second) << "the replaced load must never appear";

  // Choosing a preset cancels a load in progress too; a preset loads at once.
  requestCustom(largeGrid);
  node->useCustom = false;
  node->selectedPreset = 2;
  node->update({});
  EXPECT_FALSE(node->loadProgress().has_value());
  EXPECT_EQ(node->currentFile, "mimulus.ply");
  EXPECT_EQ(node->shownCustomPath, "");
  const std::shared_ptr<Mesh> mimulus = node->mesh;
  EXPECT_NE(mimulus, second);
  node->waitForCancelledLoads();
  node->update({});
  EXPECT_EQ(node->mesh, mimulus);
}

TEST_F(MeshNodeBackgroundTest, FailedLoadKeepsThePreviousMeshAndSaysWhy) {
  // The larger grid cut in half (still a large file): the header promises more than the file holds.
  const std::string cut = testsupport::processTempPath("orvessa_grid_cut.ply").string();
  std::filesystem::copy_file(otherGrid, cut, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::resize_file(cut, std::filesystem::file_size(otherGrid) / 2);
  requestCustom(cut);
  ASSERT_TRUE(node->loadProgress().has_value());
  EXPECT_FALSE(node->waitForLoad());
  EXPECT_EQ(node->mesh, first);
  EXPECT_EQ(node->outputs[0].data, first);
  EXPECT_EQ(statusText().rfind("Could not load.\nMSH_PLY: Error reading binary file.", 0), 0u) << statusText();
  EXPECT_FALSE(node->useCustom) << "a file that cannot be read sends the panel back to the presets";
  std::filesystem::remove(cut);
}

// Whatever a load throws on its worker (out of memory on a huge file, say) ends that load with a message;
// the node, its mesh and the program go on.
TEST_F(MeshNodeBackgroundTest, ALoadThatThrowsEndsWithAMessageAndTheNodeGoesOn) {
  struct Case {
    const char* name;
    std::function<void()> raise;
    const char* message;
  };
  const Case cases[] = {
      {"out of memory", [] { throw std::bad_alloc(); }, "Not enough memory to load the file."},
      {"a standard exception", [] { throw std::length_error("vector::reserve"); }, "The load failed: vector::reserve"},
      {"anything else", [] { throw 42; }, "The load failed with an unknown error."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    node->backgroundLoader = [&c](const std::string&, MeshLoadControl*) -> MeshLoadOutcome {
      c.raise();
      return {};
    };
    requestCustom(largeGrid);
    ASSERT_TRUE(node->loadProgress().has_value());
    EXPECT_FALSE(node->waitForLoad());
    EXPECT_EQ(node->mesh, first);
    EXPECT_EQ(statusText(), std::string("Could not load.\n") + c.message);
  }
  node->backgroundLoader = loadMeshFile;
  requestCustom(largeGrid);
  EXPECT_TRUE(node->waitForLoad()) << "the next load works as ever";
}

TEST_F(MeshNodeBackgroundTest, DestroyingTheNodeMidLoadStopsTheWorker) {
  const std::size_t before = threadCount();
  requestCustom(largeGrid);
  requestCustom(otherGrid);  // one running, one cancelled
  node.reset();
  EXPECT_EQ(threadCount(), before);
}

}  // namespace
