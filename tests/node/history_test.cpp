// The history's bookkeeping: revisions that tell unsaved changes as undo and redo move, the redo steps
// a new edit drops, and the bounds on steps and memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "node/history.h"
#include "node/node_graph.h"

namespace {

// Appends its letter to a log when applied and takes it off when reverted, so the log is the document.
class LetterCommand : public Command {
 public:
  LetterCommand(std::string& log, char letter, std::size_t size = 100) : log(log), letter(letter), size(size) {}
  std::string name() const override { return std::string(1, letter); }
  void apply(Document&) override { log.push_back(letter); }
  void revert(Document&) override { log.pop_back(); }
  std::size_t bytes() const override { return size; }

 private:
  std::string& log;
  char letter;
  std::size_t size;
};

class NoPlaces : public NodePlaces {
 public:
  glm::vec2 place(int) const override { return glm::vec2(0.0f); }
  void setPlace(int, glm::vec2) override {}
};

class HistoryTest : public ::testing::Test {
 protected:
  void perform(char letter, std::size_t size = 100) {
    history.perform(std::make_unique<LetterCommand>(log, letter, size), document);
  }

  std::string log;
  NodeGraph graph;
  NoPlaces places;
  Document document{graph, places, {}};
  History history;
};

TEST_F(HistoryTest, UnsavedFollowsTheRevisionThroughUndoAndRedo) {
  EXPECT_TRUE(history.isSaved()) << "a new document is what it is";
  EXPECT_FALSE(history.canUndo());
  EXPECT_EQ(history.undoName(), "");
  perform('a');
  perform('b');
  history.markSaved();
  perform('c');
  EXPECT_FALSE(history.isSaved());
  EXPECT_EQ(history.undoName(), "c");

  history.undo(document);
  EXPECT_EQ(log, "ab");
  EXPECT_TRUE(history.isSaved()) << "back at the saved revision";
  EXPECT_EQ(history.redoName(), "c");
  history.undo(document);
  EXPECT_FALSE(history.isSaved()) << "before the saved revision";
  history.redo(document);
  history.redo(document);
  EXPECT_EQ(log, "abc");
  EXPECT_FALSE(history.isSaved());
  EXPECT_FALSE(history.canRedo());

  // A new edit after an undo drops what could be redone, and its revision is new: the same text
  // reached again by another way is still unsaved.
  history.undo(document);
  perform('c');
  EXPECT_EQ(log, "abc");
  EXPECT_FALSE(history.canRedo());
  EXPECT_FALSE(history.isSaved());

  history.markNeverSaved();
  while (history.canUndo()) {
    history.undo(document);
    EXPECT_FALSE(history.isSaved()) << "restored work is in no file";
  }
  EXPECT_EQ(log, "");
}

TEST_F(HistoryTest, KeepsAtMostItsStepsAndBytesDroppingTheOldestFirst) {
  struct Case {
    const char* name;
    std::size_t edits;
    std::size_t bytesEach;
    std::size_t kept;
  };
  for (const Case& row : std::vector<Case>{
           {"few small", 10, 100, 10},
           {"more than the steps", History::kMaxSteps + 50, 100, History::kMaxSteps},
           {"more than the bytes", 40, History::kMaxBytes / 16, 16},
           {"one larger than all", 3, History::kMaxBytes * 2, 1},
       }) {
    SCOPED_TRACE(row.name);
    log.clear();
    history.clear();
    for (std::size_t i = 0; i < row.edits; ++i) {
      perform(static_cast<char>('a' + i % 26), row.bytesEach);
    }
    EXPECT_EQ(history.stepCount(), row.kept);
    EXPECT_LE(history.bytes(), std::max(History::kMaxBytes, row.bytesEach));
    while (history.canUndo()) {
      history.undo(document);
    }
    EXPECT_EQ(log.size(), row.edits - row.kept) << "the oldest edits stay done";
    EXPECT_EQ(history.isSaved(), row.kept == row.edits) << "a dropped saved revision is never reached again";
  }
}

}  // namespace
