#include "file/replace_file.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The file the path finally names, following symbolic links (relative ones from the folder of the
// link). A dangling link leads to the file it would create. Nothing when the links loop.
std::optional<fs::path> resolveLinks(fs::path path) {
  constexpr int maxLinks = 40;  // what the kernel allows in one lookup
  for (int hops = 0; hops <= maxLinks; ++hops) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) {
      return path;
    }
    const fs::path target = fs::read_symlink(path, error);
    if (error) {
      return std::nullopt;
    }
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return std::nullopt;
}

// Removes the temporary unless the rename has put it in place.
class Temporary {
 public:
  explicit Temporary(fs::path path, int descriptor) : path(std::move(path)), descriptor(descriptor) {}
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() {
    closeFile();
    if (!committed) {
      ::unlink(path.c_str());
    }
  }
  bool closeFile() {
    const int open = descriptor;
    descriptor = -1;
    return open < 0 || ::close(open) == 0;
  }
  void commit() { committed = true; }

  const fs::path path;
  int descriptor;

 private:
  bool committed = false;
};

// A new, empty temporary beside target, or nothing. Created with the usual mode (0666 less the
// umask), as the saved file would have been.
std::optional<Temporary> createTemporary(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate =
        target.parent_path() / ("." + target.filename().string() + ".orvessa-saving-" + std::to_string(::getpid()) +
                                "-" + std::to_string(counter.fetch_add(1)));
    const int descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
      return std::optional<Temporary>(std::in_place, candidate, descriptor);
    }
    if (errno != EEXIST) {
      return std::nullopt;  // e.g. a missing or read-only folder
    }
  }
  return std::nullopt;
}

bool writeAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Flushes a folder's entries to disk. File systems that cannot sync a folder say EINVAL; there the
// rename is as durable as they make it.
bool syncFolder(const fs::path& folder) {
  const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    return false;
  }
  const bool synced = ::fsync(descriptor) == 0 || errno == EINVAL;
  ::close(descriptor);
  return synced;
}

}  // namespace

bool replaceFile(const std::string& path, std::string_view bytes) {
  const std::optional<fs::path> target = resolveLinks(path);
  if (!target || target->filename().empty()) {
    return false;
  }
  struct stat existing {};
  const bool exists = ::stat(target->c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) {
    return false;
  }
  // Never replace a folder or a device, nor a file the user may not write (renaming over it would
  // get round its permission bits).
  if (exists && (!S_ISREG(existing.st_mode) || ::access(target->c_str(), W_OK) != 0)) {
    return false;
  }
  std::optional<Temporary> temporary = createTemporary(*target);
  if (!temporary) {
    return false;
  }
  if (exists && ::fchmod(temporary->descriptor, existing.st_mode & 07777) != 0) {
    return false;
  }
  // Flushed before the rename, so a crash right after it cannot leave an empty file in place.
  if (!writeAll(temporary->descriptor, bytes) || ::fsync(temporary->descriptor) != 0 || !temporary->closeFile()) {
    return false;
  }
  if (::rename(temporary->path.c_str(), target->c_str()) != 0) {
    return false;
  }
  temporary->commit();
  // The rename lives in the folder: until the folder is on disk too, a power cut can bring back the
  // old file (or none) although the save was reported done.
  return syncFolder(target->parent_path());
}
