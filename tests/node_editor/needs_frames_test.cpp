// Whether the canvas asks for frames with no input coming: while a navigation animates, a gesture is under
// way or a change waits to be written, and no longer once that is over, so that the program can sleep.
#include <gtest/gtest.h>

#include <functional>

#include "editor_harness.h"

namespace norvale::node_editor::testing {
namespace {

const NodeId kA{1};
const Vec2 kAway{790.0f, 590.0f};

struct NeedsFramesCase {
  const char* name;
  std::function<void(Harness&)> begin;   // leaves something under way
  std::function<void(Harness&)> finish;  // the input that ends it, if it needs one
};

// Frames without input until the canvas stops asking, at most `limit`; how many it took, or -1.
int framesUntilIdle(Harness& h, int limit) {
  for (int frame = 0; frame < limit; ++frame) {
    if (!h.state.needsFrames()) {
      return frame;
    }
    h.frameAt(kAway);
  }
  return h.state.needsFrames() ? -1 : limit;
}

void pressAndMove(Harness& h, MouseButton button, Vec2 from, Vec2 to) {
  FrameInput input = h.inputAt(from);
  input.button(button) = {true, true, false};
  h.frame(input);
  input = h.inputAt(to);
  input.button(button) = {true, false, false};
  h.frame(input);
}

void release(Harness& h, MouseButton button, Vec2 at) {
  FrameInput input = h.inputAt(at);
  input.button(button) = {false, false, true};
  h.frame(input);
}

TEST(NeedsFrames, WhileSomethingMovesOrWaitsAndNoLongerOnceItIsOver) {
  const NeedsFramesCase cases[] = {
      {"navigation to the content, animated", [](Harness& h) { h.state.navigateToContent(-1.0f); }, nullptr},
      {"a node dragged, its new position waiting to be written",
       [](Harness& h) {
         h.drag(MouseButton::Left, h.nodeBody(kA), h.nodeBody(kA) + Vec2{80.0f, 40.0f});
       },
       nullptr},
      {"a node held in the middle of a drag",
       [](Harness& h) {
         pressAndMove(h, MouseButton::Left, h.nodeBody(kA), h.nodeBody(kA) + Vec2{30.0f, 0.0f});
       },
       [](Harness& h) { release(h, MouseButton::Left, h.nodeBody(kA)); }},
      {"a pan with the right button under way",
       [](Harness& h) {
         pressAndMove(h, MouseButton::Right, {500.0f, 500.0f}, {400.0f, 450.0f});
       },
       [](Harness& h) {
         release(h, MouseButton::Right, {400.0f, 450.0f});
       }},
  };
  for (const NeedsFramesCase& row : cases) {
    SCOPED_TRACE(row.name);
    Harness h;
    h.addNode(kA, Vec2{100.0f, 100.0f});
    ASSERT_NE(framesUntilIdle(h, 600), -1) << "a fresh canvas never settles";
    ASSERT_FALSE(h.state.needsFrames());

    row.begin(h);
    EXPECT_TRUE(h.state.needsFrames());
    if (row.finish) {
      row.finish(h);
    }
    // At 60 frames a second: the animation takes 0.3 s, a change is written after 1 s.
    EXPECT_NE(framesUntilIdle(h, 600), -1) << "still asking for frames after 10 s without input";
  }
}

}  // namespace
}  // namespace norvale::node_editor::testing
