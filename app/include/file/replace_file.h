// replaceFile: writes a whole file so that what is on disk is never harmed — the old contents stay
// until the new ones are complete, a symbolic link keeps pointing where it did, the replaced file's
// permission bits are kept, and a failure leaves no temporary behind.
#pragma once

#include <string>
#include <string_view>

// Writes bytes to path (through any symbolic links, to the file they lead to) by writing a
// temporary beside that file and renaming it over it. Refuses, writing nothing, when the file is
// not a regular file or not writable, when the links loop, or when its folder is missing. Returns
// whether the new contents are in place and, with the folder's entry, flushed to disk.
bool replaceFile(const std::string& path, std::string_view bytes);
