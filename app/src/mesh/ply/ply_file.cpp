#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <new>
#include <stdexcept>

#include "file/replace_file.h"
#include "mesh/ply.h"
#include "ply_console.h"

namespace {

int report(int status) {
  std::cout << plyStatusMessage(status) << '\n';
  return status;
}

// How a failure names the file: by its name, or by the whole path when it has none (such as "/").
std::string displayName(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  return name.empty() ? path : name;
}

// How much one read() asks for: large enough that the pieces cost no more than one read of the whole
// file, small enough that the progress bar moves and a cancel is heard many times a second.
constexpr std::size_t kReadPiece = std::size_t{4} << 20;

// Reads a whole regular file. Anything else (a folder, a device such as /dev/zero that never
// ends, a pipe that may never be written) is refused before a byte is read; the pipe is opened
// without blocking so that refusing it cannot hang. On failure (kPlyFileNotOpen) `why` names the file
// and the reason. The buffer is sized once from fstat and filled a piece at a time, each piece reported
// to `progress`; a cancel (kPlyCancelled) leaves bytes empty.
int readWholeFile(const std::string& path, std::string& bytes, std::string& why, ProgressObserver* progress) {
  auto fail = [&](const std::string& reason) {
    why = displayName(path) + ": " + reason;
    return kPlyFileNotOpen;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return fail(std::strerror(errno));
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    return fail(std::strerror(errno));
  }
  if (S_ISDIR(info.st_mode)) {
    return fail("is a folder");
  }
  if (!S_ISREG(info.st_mode)) {
    return fail("not a regular file");
  }
  try {
    bytes.resize(static_cast<std::size_t>(info.st_size));
  } catch (const std::bad_alloc&) {
    return fail("too large to read into memory");
  } catch (const std::length_error&) {
    return fail("too large to read into memory");
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + done, std::min(kReadPiece, bytes.size() - done));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return fail(std::strerror(errno));
    }
    if (got == 0) {
      bytes.resize(done);  // the file shrank while it was read
      break;
    }
    done += static_cast<std::size_t>(got);
    if (progress != nullptr &&
        !progress->report(static_cast<float>(static_cast<double>(done) / static_cast<double>(bytes.size())))) {
      std::string().swap(bytes);
      return kPlyCancelled;
    }
  }
  return kPlyOk;
}

}  // namespace

int loadPly(const std::string& path, MeshData& data) {
  PlyReadNotes ignored;
  return loadPly(path, data, ignored);
}

int readPlyFile(const std::string& path, std::string& bytes, PlyReadNotes& notes, ProgressObserver* progress) {
  notes = PlyReadNotes{};
  return readWholeFile(path, bytes, notes.failure, progress);
}

int parsePlyFile(const std::string& path, std::string_view bytes, MeshData& data, PlyReadNotes& notes,
                 ProgressObserver* progress) {
  const int status = parsePly(bytes, data, notes, progress);
  if (!notes.failure.empty()) {
    notes.failure = displayName(path) + ": " + notes.failure;
  }
  return status;
}

int loadPly(const std::string& path, MeshData& data, PlyReadNotes& notes) {
  data = MeshData{};
  std::string bytes;
  int status = readPlyFile(path, bytes, notes);
  if (status == kPlyOk) {
    status = parsePlyFile(path, bytes, data, notes);
  }
  printPlyReadNotes(notes, status);
  return status;
}

int savePly(const std::string& path, const MeshArrays& arrays, const std::vector<glm::vec3>& colors, bool binary,
            PlyColorType colorType) {
  std::string bytes;
  const int status =
      formatPly(arrays, colors, binary ? PlyEncoding::BinaryLittleEndian : PlyEncoding::Ascii, bytes, colorType);
  if (status != kPlyOk) {
    return report(status);
  }
  return report(replaceFile(path, bytes) ? kPlyOk : kPlyFileNotOpen);
}
