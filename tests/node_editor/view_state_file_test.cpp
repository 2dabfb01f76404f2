// The view state file: pan, zoom and node positions survive a restart; a damaged file is ignored
// and replaced; writes go through a temporary file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "editor_harness.h"

namespace norvale::node_editor::testing {
namespace {

namespace fs = std::filesystem;

const NodeId kA{1};
const NodeId kB{2};

// Each test works in its own temporary folder named after the test. The folder is wiped before and
// after, so no file from an earlier run is read.
class ViewStateFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("node_editor_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // All runs in a test share one settings file path, so a second editor reads what the first one
  // wrote.
  EditorConfig config() const {
    EditorConfig c;
    c.settingsFile = file();
    return c;
  }
  fs::path file() const { return dir_ / "NodeEditor.json"; }
  // Binary mode and truncation: the file holds exactly `text`, including embedded zero bytes.
  void write(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }
  // Reads the whole file byte for byte; a missing file yields an empty string.
  std::string read() const {
    std::ifstream in(file(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path dir_;
};

// The inner scope ends the first run. The test then expects the file to exist and no ".tmp" file
// to remain beside it.
TEST_F(ViewStateFile, PanZoomAndNodePositionsSurviveARestart) {
  ViewState saved;
  {
    Harness h(config());
    h.addNode(kA, Vec2{100.0f, 100.0f});
    h.addNode(kB, std::nullopt);  // placed by the editor
    h.frameAt({700.0f, 500.0f});
    h.drag(MouseButton::Left, h.nodeBody(kA), h.nodeBody(kA) + Vec2{33.0f, 17.0f});
    h.drag(MouseButton::Right, {700.0f, 500.0f}, {640.0f, 530.0f});
    FrameInput wheel = h.inputAt({123.0f, 456.0f});
    wheel.wheel = 1.0f;
    h.frame(wheel);
    saved = h.state.viewState();
  }
  EXPECT_FALSE(fs::exists(file().string() + ".tmp"));
  ASSERT_TRUE(fs::exists(file()));

  // A fresh state built from the same config must reproduce the saved view and positions exactly.
  EditorState restarted(config());
  EXPECT_EQ(restarted.viewState(), saved);
  EXPECT_EQ(restarted.view().zoom, saved.zoom);
  EXPECT_EQ(restarted.nodePosition(kA), saved.nodePositions.at(kA));
  // Two entries: the dragged kA and the kB that the editor placed both get recorded.
  EXPECT_EQ(saved.nodePositions.size(), 2u);
}

TEST_F(ViewStateFile, ASavedPositionIsKeptOnlyWhileItCoversNoNodeOfThisRun) {
  struct Row {
    const char* name;
    Vec2 aThisRun;  // where the first node is in the new run
    bool bKeepsSavedPosition;
  };
  const Row rows[] = {
      {"saved spot still free", {100.0f, 100.0f}, true},
      {"another node now covers the saved spot", {420.0f, 110.0f}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Removing the file means each row starts only from what its own first run saved.
    fs::remove(file());
    {
      Harness first(config());
      first.addNode(kA, Vec2{100.0f, 100.0f});
      first.addNode(kB, Vec2{400.0f, 100.0f});
      // Ending the first run saves kB at (400,100).
      first.frameAt({700.0f, 500.0f});
    }
    Harness second(config());
    // In the second row, kA at (420,110) covers kB's saved spot, so kB must be placed elsewhere
    // and the two must still not overlap.
    second.addNode(kA, row.aThisRun);
    second.addNode(kB, std::nullopt);
    second.frameAt({700.0f, 500.0f});
    EXPECT_EQ(second.state.nodePosition(kB) == (Vec2{400.0f, 100.0f}), row.bKeepsSavedPosition);
    EXPECT_FALSE(Rect::fromPositionSize(second.state.nodePosition(kA), second.state.nodeSize(kA))
                     .overlaps(Rect::fromPositionSize(second.state.nodePosition(kB), second.state.nodeSize(kB))));
  }
}

// The right-button drag by -100 in x pans the view by (-100,0). Two idle frames of 0.6 s, 1.2 s in
// all, must get the file written while the state is still alive.
TEST_F(ViewStateFile, AChangeIsWrittenAfterTheDelayWithoutWaitingForExit) {
  Harness h(config());
  h.addNode(kA, Vec2{100.0f, 100.0f});
  h.frameAt({700.0f, 500.0f});
  h.drag(MouseButton::Right, {700.0f, 500.0f}, {600.0f, 500.0f});
  FrameInput idle = h.inputAt({700.0f, 500.0f});
  idle.deltaTime = 0.6f;
  h.frame(idle);
  h.frame(idle);
  auto onDisk = parseViewState(read());
  ASSERT_TRUE(onDisk);
  EXPECT_EQ(onDisk->pan, (Vec2{-100.0f, 0.0f}));
}

// For each damaged text, the parser must reject it and a state loaded from it must fall back to
// the default ViewState. Destroying that state must leave a file that parses.
TEST_F(ViewStateFile, DamagedFilesAreIgnoredAndReplaced) {
  // Pan (10,20), zoom 1.5, kA at (5,6). It is used both as the base for the truncated and
  // trailing-garbage rows and as a control below.
  const std::string valid = formatViewState(ViewState{{10.0f, 20.0f}, 1.5f, {{kA, {5.0f, 6.0f}}}});
  struct Row {
    const char* name;
    std::string text;
  };
  const Row rows[] = {
      {"empty", ""},
      {"truncated", valid.substr(0, valid.size() / 2)},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
      {"not an object", "[1, 2, 3]"},
      {"trailing garbage", valid + "x"},
      {"wrong version", R"({"version": 2, "view": {"pan": [0, 0], "zoom": 1}, "nodes": {}})"},
      {"no view", R"({"version": 1, "nodes": {}})"},
      {"zoom zero", R"({"version": 1, "view": {"pan": [0, 0], "zoom": 0}, "nodes": {}})"},
      {"zoom overflows", R"({"version": 1, "view": {"pan": [0, 0], "zoom": 1e999}, "nodes": {}})"},
      {"pan beyond float", R"({"version": 1, "view": {"pan": [1e300, 0], "zoom": 1}, "nodes": {}})"},
      {"pan of three", R"({"version": 1, "view": {"pan": [0, 0, 0], "zoom": 1}, "nodes": {}})"},
      {"position as text", R"({"version": 1, "view": {"pan": [0, 0], "zoom": 1}, "nodes": {"1": "here"}})"},
      {"id not a number", R"({"version": 1, "view": {"pan": [0, 0], "zoom": 1}, "nodes": {"one": [0, 0]}})"},
      {"id zero", R"({"version": 1, "view": {"pan": [0, 0], "zoom": 1}, "nodes": {"0": [0, 0]}})"},
      {"id negative", R"({"version": 1, "view": {"pan": [0, 0], "zoom": 1}, "nodes": {"-3": [0, 0]}})"},
      {"NaN", R"({"version": 1, "view": {"pan": [NaN, 0], "zoom": 1}, "nodes": {}})"},
      {"deep nesting", std::string(5000, '[') + std::string(5000, ']')},
      {"unterminated string", R"({"version)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(parseViewState(row.text));
    write(row.text);
    {
      EditorState state(config());
      EXPECT_EQ(state.viewState(), ViewState{});
    }
    // Destruction wrote a sound file over the damaged one.
    EXPECT_TRUE(parseViewState(read()));
  }
  // The undamaged text parses, so the truncated and trailing-garbage rows fail only because of the
  // damage.
  ASSERT_TRUE(parseViewState(valid));
  EXPECT_EQ(parseViewState(valid)->nodePositions.at(kA), (Vec2{5.0f, 6.0f}));
}

// The largest 64-bit id, very large and very small floats and the zoom limit must all come back
// exactly equal after formatting and parsing.
TEST_F(ViewStateFile, FormatRoundTripsExtremeValues) {
  ViewState state{{-1.0e30f, 3.0e-7f}, kMaxZoom, {}};
  state.nodePositions[NodeId{std::numeric_limits<std::uint64_t>::max()}] = {0.1f, -0.3f};
  state.nodePositions[NodeId{7}] = {1.0e20f, 12345.678f};
  EXPECT_EQ(parseViewState(formatViewState(state)), state);
}

// saveViewState must report failure and must not create the missing folder.
TEST_F(ViewStateFile, SaveIntoAMissingFolderFailsAndWritesNothing) {
  const fs::path target = dir_ / "missing" / "NodeEditor.json";
  EXPECT_FALSE(saveViewState(target, ViewState{}));
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

}  // namespace
}  // namespace norvale::node_editor::testing
