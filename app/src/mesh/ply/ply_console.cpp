/*
 * Writes a PLY load's notes to standard output: each skipped header line, then the status text and
 * any failure on one line.
 */
#include "ply_console.h"

#include <iostream>

void printPlyReadNotes(const PlyReadNotes& notes, int status) {
  for (const std::string& line : notes.skippedHeaderLines) {
    std::cout << "PLY header: skipped a line that starts with no keyword, " << line << '\n';
  }
  std::cout << plyStatusMessage(status);
  if (!notes.failure.empty()) {
    std::cout << ' ' << notes.failure;
  }
  std::cout << '\n';
}
