// Other tools' files are read by Assimp in a child process: a malformed file that crashes or corrupts
// the reader then ends the child, and the parent turns that into a message. The child sends its progress
// and its result through a pipe; a cancel kills it.
//
// Records on the pipe: 'P' and a float (a fraction read), or 'R' and the result: the failure text, then
// positions, normals, texture coordinates and triangle indices, each as a 64-bit count and its bytes.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>

#include "assimp_import.h"

namespace {

// The child's side: writes whole records, and leaves at once when the parent is gone.
class PipeWriter : public ProgressObserver {
 public:
  explicit PipeWriter(int fd) : fd(fd) {}

  bool report(float fraction) override {
    put("P", 1);
    put(&fraction, sizeof fraction);
    return true;  // the parent kills the child to cancel
  }
  void result(const std::string& failure, const MeshData& data) {
    put("R", 1);
    putArray(failure.data(), failure.size(), 1);
    putArray(data.positions.data(), data.positions.size(), sizeof(glm::vec3));
    putArray(data.normals.data(), data.normals.size(), sizeof(glm::vec3));
    putArray(data.uvs.data(), data.uvs.size(), sizeof(glm::vec2));
    putArray(data.triangleIndices.data(), data.triangleIndices.size(), sizeof(std::uint32_t));
  }

 private:
  void putArray(const void* items, std::uint64_t count, std::size_t itemSize) {
    put(&count, sizeof count);
    put(items, count * itemSize);
  }
  void put(const void* bytes, std::size_t size) {
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
      const ssize_t written = ::write(fd, at, size);
      if (written < 0 && errno == EINTR) {
        continue;
      }
      if (written <= 0) {
        ::_exit(3);
      }
      at += written;
      size -= static_cast<std::size_t>(written);
    }
  }
  int fd;
};

// The parent's side: what has arrived so far, taken record by record.
class PipeReader {
 public:
  void append(const char* bytes, std::size_t size) { buffer.append(bytes, size); }

  // The fractions of the progress records complete so far, in order; stops at the result record.
  template <class Report>
  bool takeProgress(Report report) {
    while (!resultStarts && at < buffer.size()) {
      if (buffer[at] == 'R') {
        resultStarts = true;
        ++at;
        break;
      }
      if (buffer[at] != 'P' || buffer.size() - at < 1 + sizeof(float)) {
        return buffer[at] == 'P';
      }
      float fraction = 0.0f;
      std::memcpy(&fraction, buffer.data() + at + 1, sizeof fraction);
      at += 1 + sizeof fraction;
      if (!report(fraction)) {
        return false;
      }
    }
    return true;
  }

  // The result, once the child has ended; nothing when it sent none or a broken one.
  std::optional<std::string> result(MeshData& data) {
    takeProgress([](float) { return true; });  // past any report nobody read
    std::string failure;
    if (!resultStarts || !array(failure) || !array(data.positions) || !array(data.normals) || !array(data.uvs) ||
        !array(data.triangleIndices) || at != buffer.size()) {
      data = MeshData{};
      return std::nullopt;
    }
    return failure;
  }

 private:
  template <class Array>
  bool array(Array& items) {
    std::uint64_t count = 0;
    if (buffer.size() - at < sizeof count) {
      return false;
    }
    std::memcpy(&count, buffer.data() + at, sizeof count);
    at += sizeof count;
    using Item = typename Array::value_type;
    if (count > (buffer.size() - at) / sizeof(Item)) {
      return false;
    }
    items.resize(count);
    if (count > 0) {
      std::memcpy(items.data(), buffer.data() + at, count * sizeof(Item));
    }
    at += count * sizeof(Item);
    return true;
  }

  std::string buffer;
  std::size_t at = 0;
  bool resultStarts = false;
};

template <class Read>
std::string isolated(MeshFormat format, std::uint64_t inputBytes, MeshData& data, ProgressObserver* progress,
                     Read read) {
  // Some malformed files send the reader into a loop without end: it gets 5 s and a second per MiB, some
  // thirty times what it needs at its pace.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(5 + static_cast<long long>(inputBytes >> 20));
  data = MeshData{};
  int fds[2];
  if (::pipe(fds) != 0) {
    return std::string("could not start the ") + meshFormatName(format) + " reader: " + std::strerror(errno);
  }
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return std::string("could not start the ") + meshFormatName(format) + " reader: " + std::strerror(errno);
  }
  if (child == 0) {
    // A fault of the reader ends this process quietly: the parent says what happened. (Handlers the
    // parent installed, a sanitizer's or a fuzzer's, would report the reader's fault as the parent's.)
    for (int fault : {SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE}) {
      ::signal(fault, SIG_DFL);
    }
    ::close(fds[0]);
    PipeWriter writer(fds[1]);
    MeshData readData;
    const std::string failure = read(readData, progress != nullptr ? &writer : nullptr);
    writer.result(failure, readData);
    ::_exit(0);
  }
  ::close(fds[1]);
  PipeReader reader;
  bool cancelled = false;
  bool timedOut = false;
  char chunk[1 << 16];
  float lastFraction = 0.0f;
  auto goOn = [&](float fraction) {
    lastFraction = fraction;
    return progress->report(fraction);
  };
  for (;;) {
    // A reader that goes quiet (a long step, or one that never ends on a malformed file) is still asked
    // about a cancel a few times a second.
    pollfd readable{fds[0], POLLIN, 0};
    const int ready = ::poll(&readable, 1, 200);
    if (std::chrono::steady_clock::now() > deadline) {
      timedOut = true;
      ::kill(child, SIGKILL);
      break;
    }
    if (ready == 0) {
      if (progress != nullptr && !goOn(lastFraction)) {
        cancelled = true;
        ::kill(child, SIGKILL);
        break;
      }
      continue;
    }
    const ssize_t got = ready < 0 ? -1 : ::read(fds[0], chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      break;
    }
    reader.append(chunk, static_cast<std::size_t>(got));
    if (progress != nullptr && !reader.takeProgress(goOn)) {
      cancelled = true;
      ::kill(child, SIGKILL);
      break;
    }
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (cancelled) {
    return "cancelled";
  }
  const std::string readerName = std::string("the ") + meshFormatName(format) + " reader";
  if (timedOut) {
    data = MeshData{};
    return readerName + " did not finish this file in time: it is malformed or of a kind the reader cannot take";
  }
  if (WIFSIGNALED(status)) {
    return readerName + " broke down on this file (signal " + std::to_string(WTERMSIG(status)) +
           "): it is malformed or of a kind the reader cannot take";
  }
  const std::optional<std::string> failure = reader.result(data);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !failure) {
    data = MeshData{};
    return readerName + " ended without a result on this file";
  }
  return *failure;
}

}  // namespace

std::string importMeshFile(const std::string& path, MeshFormat format, MeshData& data, ProgressObserver* progress) {
  std::error_code unknown;
  const std::uint64_t size = std::filesystem::file_size(path, unknown);
  return isolated(format, unknown ? 0 : size, data, progress,
                  [&](MeshData& read, ProgressObserver* pipe) { return assimpImportFile(path, format, read, pipe); });
}

std::string importMeshBytes(std::string_view bytes, MeshFormat format, MeshData& data, ProgressObserver* progress) {
  return isolated(format, bytes.size(), data, progress,
                  [&](MeshData& read, ProgressObserver* pipe) { return assimpImportBytes(bytes, format, read, pipe); });
}
