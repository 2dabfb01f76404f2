// When a status message shows, and what.
#include <gtest/gtest.h>

#include "node/status_message.h"

using namespace std::chrono_literals;

// The rows bracket the five-second window: 4.9 s after set still shows, while exactly 5 s already
// hides, so the window excludes its end.
TEST(StatusMessage, ShowsForFiveSecondsAfterSet) {
  struct Row {
    const char* name;
    StatusMessage::Clock::duration sinceSet;
    bool visible;
  };
  const Row rows[] = {{"just set", 0s, true}, {"at 4.9 s", 4900ms, true}, {"at 5 s", 5s, false}};
  const auto setAt = StatusMessage::Clock::now();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets a fresh message set at the same instant, so one row's state cannot carry into
    // the next.
    StatusMessage message("Save successful.", "Save failed.");
    message.set(true, "", setAt);
    EXPECT_EQ(message.text(setAt + row.sinceSet).has_value(), row.visible);
  }
}

TEST(StatusMessage, FreshMessageShowsNothing) {
  StatusMessage message("Load successful.", "Load failed.");
  EXPECT_FALSE(message.text(StatusMessage::Clock::now()).has_value());
}

TEST(StatusMessage, FailureShowsDetailOnNextLine) {
  StatusMessage message("Save successful.", "Save failed.");
  const auto now = StatusMessage::Clock::now();
  message.set(false, "cannot open file", now);
  // A failure shows its text and the detail on a second line; the success set after it shows only
  // its own text and drops the detail.
  EXPECT_EQ(message.text(now), "Save failed.\ncannot open file");
  message.set(true, "ignored detail", now);
  EXPECT_EQ(message.text(now), "Save successful.");
}
