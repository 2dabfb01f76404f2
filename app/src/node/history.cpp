/*
 * Keeps an undo/redo history of commands in which position counts the applied steps: the step just
 * below position is undone, the one at position redone. Each recorded step takes a fresh revision
 * number, heldBytes totals the steps' reported sizes, and the oldest steps are dropped past
 * kMaxSteps or kMaxBytes, moving baseRevision forward.
 */
#include "node/history.h"

#include <utility>

History::History() {
  clear();
}

void History::clear() {
  steps.clear();
  position = 0;
  heldBytes = 0;
  // The emptied history gets its own revision and counts as saved.
  baseRevision = nextRevision++;
  savedRevision = baseRevision;
}

void History::record(std::unique_ptr<Command> command) {
  // A new command discards every undone step, so nothing beyond it can be redone.
  dropRedoSteps();
  const std::size_t size = command->bytes();
  steps.push_back(Step{std::move(command), nextRevision++, size});
  heldBytes += size;
  position = steps.size();
  keepWithinBounds();
}

void History::perform(std::unique_ptr<Command> command, Document& document) {
  // The command is applied before it is recorded, so only a command that has changed the document
  // becomes a step.
  command->apply(document);
  record(std::move(command));
}

std::string History::undoName() const {
  return canUndo() ? steps[position - 1].command->name() : std::string();
}

std::string History::redoName() const {
  return canRedo() ? steps[position].command->name() : std::string();
}

void History::undo(Document& document) {
  if (!canUndo()) {
    return;
  }
  --position;
  steps[position].command->revert(document);
}

void History::redo(Document& document) {
  if (!canRedo()) {
    return;
  }
  steps[position].command->apply(document);
  ++position;
}

void History::dropRedoSteps() {
  while (steps.size() > position) {
    heldBytes -= steps.back().bytes;
    steps.pop_back();
  }
}

void History::keepWithinBounds() {
  // The newest step always stays, however large: it is the one a designer most wants back.
  while (steps.size() > 1 && (steps.size() > kMaxSteps || heldBytes > kMaxBytes)) {
    baseRevision = steps.front().revision;
    heldBytes -= steps.front().bytes;
    steps.pop_front();
    // Each dropped front step shifts the indices down by one, so position keeps pointing at the
    // same step.
    --position;
  }
}
