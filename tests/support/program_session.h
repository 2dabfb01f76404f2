// Driving the real program as a user would: started in a private X session with a window manager, as a
// copy in a temporary working directory holding a copy of the data folder, then clicked through menus found by their
// text on screenshots. Used by the whole-program tests and by the tool that takes the README's picture.
//
//   auto run = startProgram(ORVESSA_PROGRAM, dataFolder, /*withIcon=*/true);
//   if (!run->window) fail(run->failure);
//   auto g = waitMaximised(run->session->display(), *run->window);
//   std::string error = chooseFromMenu(run->session->display(), nodesArea, "Reaction-Diffusion", "Gray-Scott");
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "support/screen_text.h"
#include "support/x_session.h"

namespace testsupport {

// The program as a child process with DISPLAY set and the user's state folder in the working directory,
// its standard output and error kept in files of the working directory. Killed at destruction if still running.
class Program {
 public:
  // `project`, when not empty, is the program's one argument.
  Program(const std::string& programPath, const std::string& display, const std::filesystem::path& workdir,
          const std::string& project = "");
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The exit code once the process has ended within `timeout`, or nothing.
  std::optional<int> waitForExit(std::chrono::seconds timeout);

  std::string output() const;
  std::string errors() const;
  pid_t pid() const { return pid_; }

  // What to show when the program misbehaved: whether it ended, and both of its output streams.
  std::string diagnosis();

 private:
  pid_t pid_ = -1;
  std::optional<int> exitCode_;
  std::filesystem::path output_;
};

// One start of the program in a fresh X session, with its window found.
struct ProgramRun {
  std::unique_ptr<XSession> session;
  std::filesystem::path workdir;
  std::unique_ptr<Program> program;
  std::optional<std::string> window;
  std::string failure;

  ~ProgramRun();
};

// Starts a copy of `programPath` placed in a working directory beside a copy of `dataFolder` (without
// its icon when `withIcon` is false), from that directory, opening `project` when one is named. Once in a few dozen
// starts on a loaded machine the fresh X server stalls the program inside glfwCreateWindow, waiting for a reply that
// never comes. That is the display's fault, not the program's: such a start (still running, no window after 20 s) is
// retried in a new session. A program that exits, or never shows a window in three sessions, leaves `window` empty and
// says why in `failure`.
std::unique_ptr<ProgramRun> startProgram(const std::string& programPath, const std::filesystem::path& dataFolder,
                                         bool withIcon, const std::string& project = "");

// Waits until the window is maximised and has had time to draw a few frames on the software GPU.
std::optional<WindowGeometry> waitMaximised(const std::string& display, const std::string& window);

// A left click as a user gives it: the pointer arrives, rests, then the button goes down and up.
void clickAt(const std::string& display, int x, int y);

// Screenshots until `done` holds for one, for at most `timeout`; the last screenshot taken.
template <class Done>
std::optional<Image> screenshotUntil(const std::string& display, std::chrono::seconds timeout, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::optional<Image> shot;
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    shot = screenshot(display);
  } while (shot && !done(*shot) && std::chrono::steady_clock::now() < deadline);
  return shot;
}

// Chooses `item` from the menu `menu` of the "Nodes" menu bar (inside `nodes`), both found by their text.
// Returns what went wrong, or an empty text.
std::string chooseFromMenu(const std::string& display, ScreenRect nodes, const char* menu, const char* item);

}  // namespace testsupport
