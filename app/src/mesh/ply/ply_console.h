// The console lines a PLY load prints: one warning per skipped header line, then the status text.
#pragma once

#include "mesh/ply.h"

// Prints the warnings of notes, then the text of status followed by the notes' failure (when there is
// one), each on its own line of standard output.
void printPlyReadNotes(const PlyReadNotes& notes, int status);
