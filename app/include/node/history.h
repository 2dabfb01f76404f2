// History: the commands that made the document, for undo and redo, and the document's revision.
//
// Every recorded command gives the document a new revision number; undo and redo move back and forth
// between revisions already seen, so "unsaved" is simply the current revision differing from the one
// last saved (or opened). The history holds at most kMaxSteps commands and kMaxBytes of them, dropping
// the oldest first.
//
//   history.record(std::move(command));   // an edit happened
//   if (history.canUndo()) history.undo(document);
//   history.markSaved();                  // after a save
//   bool unsaved = !history.isSaved();
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "node/command.h"

class History {
 public:
  static constexpr std::size_t kMaxSteps = 200;
  static constexpr std::size_t kMaxBytes = std::size_t{256} << 20;

  History();

  // Keeps a command whose edit has already been made; anything that could be redone is dropped.
  void record(std::unique_ptr<Command> command);
  // Makes the edit, then keeps it as record does.
  void perform(std::unique_ptr<Command> command, Document& document);

  bool canUndo() const { return position > 0; }
  bool canRedo() const { return position < steps.size(); }
  // The name of the edit undo or redo would take; empty when there is none.
  std::string undoName() const;
  std::string redoName() const;
  // Nothing when there is nothing to undo or redo.
  void undo(Document& document);
  void redo(Document& document);

  // The document's revision: a number that tells this state of the document from every other one
  // the history has seen.
  std::uint64_t revision() const { return position > 0 ? steps[position - 1].revision : baseRevision; }
  // The document as it is now is what its file holds.
  void markSaved() { savedRevision = revision(); }
  // No file holds the document as it is now (work restored from a recovery copy), until a save.
  void markNeverSaved() { savedRevision = kNoRevision; }
  bool isSaved() const { return revision() == savedRevision; }
  // A new document: no steps, a fresh revision, saved.
  void clear();

  std::size_t stepCount() const { return steps.size(); }
  std::size_t bytes() const { return heldBytes; }

 private:
  static constexpr std::uint64_t kNoRevision = 0;
  struct Step {
    std::unique_ptr<Command> command;
    std::uint64_t revision;  // of the document after the command
    std::size_t bytes;
  };
  void dropRedoSteps();
  void keepWithinBounds();

  std::deque<Step> steps;
  std::size_t position = 0;  // steps before it are done, from it on undone
  std::size_t heldBytes = 0;
  std::uint64_t nextRevision = 1;
  std::uint64_t baseRevision = 0;  // before the oldest step kept
  std::uint64_t savedRevision = 0;
};
