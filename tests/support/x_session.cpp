/*
 * Starts and stops the helper processes behind a private X display, and wraps the X command-line
 * tools that tests call against it. The XSession constructor spawns Xvfb, reads the display number
 * Xvfb reports on a pipe and, when asked, starts openbox and polls the root window until the
 * manager is up. ok() turns true only when every step succeeds; otherwise error() says which step
 * failed. The destructor stops the manager before the server. runCommand is the shared path for
 * screenshot, findWindow and windowGeometry: each builds a shell command, runs it with DISPLAY set
 * and parses what it prints.
 */
#include "support/x_session.h"

#include <lodepng.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace testsupport {
namespace {

// Forks and execs argv, setting DISPLAY only in the child and only when not empty, with stdout
// discarded and stderr sent to errorLog. The parent gets the child's pid, or -1 when fork fails.
pid_t spawn(const std::vector<std::string>& argv, const std::string& display, const char* errorLog = "/dev/null") {
  pid_t pid = fork();
  if (pid == 0) {
    if (!display.empty()) {
      setenv("DISPLAY", display.c_str(), 1);
    }
    // Keep the helper processes quiet and detached from the test's terminal.
    std::freopen("/dev/null", "w", stdout);
    std::freopen(errorLog, "w", stderr);
    std::vector<char*> args;
    for (const auto& a : argv) {
      args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when exec fails; 127 is the shell's code for a command not found, and _exit
    // skips the atexit handlers and stdio flushes copied from the parent.
    _exit(127);
  }
  return pid;
}

// Sends SIGTERM and reaps the process if it exits within 50 polls 20 ms apart (about one second);
// otherwise it sends SIGKILL and reaps. Setting pid to -1 makes a second call a no-op, and the
// guard keeps kill from ever receiving 0 or -1, which would signal whole process groups.
void stop(pid_t& pid) {
  if (pid <= 0) {
    return;
  }
  kill(pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      pid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

}  // namespace

CommandResult runCommand(const std::string& command, const std::string& display) {
  std::string full = display.empty() ? command : "DISPLAY=" + display + " " + command;
  CommandResult result;
  FILE* pipe = popen(full.c_str(), "r");
  if (pipe == nullptr) {
    return result;
  }
  std::array<char, 4096> buffer{};
  size_t n = 0;
  // Reads to end of stream before pclose, so the whole standard output is collected.
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    result.output.append(buffer.data(), n);
  }
  int status = pclose(pipe);
  // exitCode stays -1 when popen fails or when the command did not exit normally, for example when
  // a signal killed it.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

XSession::XSession(bool withWindowManager) {
  // Xvfb picks a free display number itself and writes it to a pipe once it accepts connections, so
  // sessions started at the same time by parallel tests never race for one number.
  int ready[2];
  if (pipe(ready) != 0) {
    error_ = "no pipe for Xvfb";
    return;
  }
  // Xvfb inherits the pipe's write end across fork and exec, and gets that descriptor number
  // through -displayfd.
  server_ =
      spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"}, "");
  // The parent drops its own write end so that, if Xvfb dies before writing, read sees end of file
  // instead of blocking forever.
  close(ready[1]);
  std::string number;
  char c = 0;
  // One byte at a time up to the newline: for display 5, Xvfb writes "5\n" and number becomes "5".
  while (read(ready[0], &c, 1) == 1 && c != '\n') {
    number += c;
  }
  close(ready[0]);
  if (number.empty()) {
    error_ = "Xvfb did not start";
    return;
  }
  display_ = ":" + number;
  if (withWindowManager) {
    // The manager is ready once it has announced its EWMH support on the root window. Openbox was
    // seen to exit silently at start about once in fifty sessions on a loaded machine: start it again.
    const std::string log = "/tmp/orvessa-wm" + display_.substr(1) + ".log";
    // This flag shadows the pipe array, which is already closed by now.
    bool ready = false;
    // Up to three starts, each polled up to 400 times 25 ms apart, which is about 10 s per
    // attempt.
    for (int attempt = 0; attempt < 3 && !ready; ++attempt) {
      windowManager_ = spawn({"openbox"}, display_, log.c_str());
      for (int i = 0; i < 400 && !ready; ++i) {
        ready = runCommand("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null", display_).output.find("window id") !=
                std::string::npos;
        // If the manager has already exited, it is reaped and the inner loop ends early, so the
        // next attempt starts it afresh.
        if (!ready && waitpid(windowManager_, nullptr, WNOHANG) == windowManager_) {
          windowManager_ = -1;
          break;
        }
        if (!ready) {
          std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
      }
    }
    if (!ready) {
      // The manager's stderr log is appended so the failure shows why openbox stopped.
      error_ = "window manager did not start on " + display_ + ": " + runCommand("cat " + log).output;
      return;
    }
  }
  ok_ = true;
}

// Manager first, while the server it is connected to still runs.
XSession::~XSession() {
  stop(windowManager_);
  stop(server_);
}

std::optional<Image> screenshot(const std::string& display) {
  // mkstemp only reserves a unique name; the PNG goes to that name plus ".png", and the reserved
  // file is removed once import has run.
  char path[] = "/tmp/orvessa-shot-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) {
    return std::nullopt;
  }
  close(fd);
  std::string file = std::string(path) + ".png";
  CommandResult r = runCommand("import -window root png:" + file + " 2>/dev/null", display);
  std::filesystem::remove(path);
  if (r.exitCode != 0) {
    std::filesystem::remove(file);
    return std::nullopt;
  }
  Image image;
  unsigned char* pixels = nullptr;
  // lodepng allocates pixels as 8-bit RGBA, 4 bytes per pixel row by row; they are copied into
  // image.rgba and then freed.
  unsigned error = lodepng_decode32_file(&pixels, &image.width, &image.height, file.c_str());
  std::filesystem::remove(file);
  if (error != 0) {
    return std::nullopt;
  }
  image.rgba.assign(pixels, pixels + std::size_t(image.width) * image.height * 4);
  std::free(pixels);
  return image;
}

std::optional<std::string> findWindow(const std::string& display, const std::string& title, double timeoutSeconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    // The title is anchored with ^ and $ so the whole name must match; it is placed in single
    // quotes without escaping.
    CommandResult r = runCommand("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null", display);
    std::istringstream lines(r.output);
    std::string id;
    // When several windows match, only the first id printed is used.
    if (std::getline(lines, id) && !id.empty()) {
      return id;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return std::nullopt;
}

std::optional<WindowGeometry> windowGeometry(const std::string& display, const std::string& windowId) {
  CommandResult r = runCommand("xdotool getwindowgeometry --shell " + windowId + " 2>/dev/null", display);
  if (r.exitCode != 0) {
    return std::nullopt;
  }
  WindowGeometry g;
  std::istringstream lines(r.output);
  std::string line;
  // Reads the KEY=value lines that --shell prints; other keys are skipped and any missing key
  // leaves its field at 0, as does a value atoi cannot read.
  while (std::getline(lines, line)) {
    auto eq = line.find('=');
    if (eq == std::string::npos) {
      continue;
    }
    std::string key = line.substr(0, eq);
    int value = std::atoi(line.c_str() + eq + 1);
    if (key == "X")
      g.x = value;
    if (key == "Y")
      g.y = value;
    if (key == "WIDTH")
      g.width = value;
    if (key == "HEIGHT")
      g.height = value;
  }
  return g;
}

}  // namespace testsupport
