/*
 * Gives the recovery file: the project path with ".recovery" appended, or, for an unsaved project,
 * one fixed file in a state folder.
 */
#include <cstdlib>

#include "project/project_file.h"

namespace fs = std::filesystem;

fs::path recoveryPath(const fs::path& projectFile) {
  if (!projectFile.empty()) {
    fs::path copy = projectFile;
    copy += ".recovery";
    return copy;
  }
  fs::path state;
  // A relative XDG_STATE_HOME is skipped, as is an unset or empty HOME.
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg != nullptr && fs::path(xdg).is_absolute()) {
    state = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    state = fs::path(home) / ".local" / "state";
  } else {
    state = fs::temp_directory_path();
  }
  return state / "orvessa" / "unsaved.orvessa";
}
