/*
 * Starts the program as a child process in a private X session inside a throwaway working
 * directory, finds its window, and drives it with clicks placed from screenshots. startProgram
 * builds an XSession, a working directory holding copies of the data folder and the binary, and a
 * Program, then looks for the window. ProgramRun owns all three and tears them down in that order.
 * Program keeps the exit code once waitpid reports it, so an already reaped child is never killed.
 * chooseFromMenu finds the menu title and item by their text with findFirstWord and clicks their
 * centres.
 */
#include "support/program_session.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

fs::path makeWorkdir(const fs::path& dataFolder, bool withIcon) {
  // mkdtemp fills in the six X characters in place, so the pattern must be a writable array.
  char pattern[] = "/tmp/orvessa-run-XXXXXX";
  fs::path dir = mkdtemp(pattern);
  fs::copy(dataFolder, dir / "data", fs::copy_options::recursive);
  if (!withIcon) {
    fs::remove(dir / "data" / "icon.png");
  }
  return dir;
}

}  // namespace

Program::Program(const std::string& programPath, const std::string& display, const fs::path& workdir,
                 const std::string& project)
    : output_(workdir / "stdout.txt") {
  pid_ = fork();
  // Runs in the child only: the environment, working directory and output files are set up before
  // exec so that the program inherits them. Exit code 126 means chdir failed and 127 means exec
  // failed; waitForExit reports both.
  if (pid_ == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    // Recovery copies of unsaved projects stay in the run's folder, not the user's.
    setenv("XDG_STATE_HOME", (workdir / "state").c_str(), 1);
    if (chdir(workdir.c_str()) != 0) {
      _exit(126);
    }
    // Standard output goes to stdout.txt and standard error to stdout.txt.err in the working
    // directory, which is where output() and errors() read them.
    std::freopen(output_.c_str(), "w", stdout);
    std::freopen((output_.string() + ".err").c_str(), "w", stderr);
    if (project.empty()) {
      execl(programPath.c_str(), programPath.c_str(), static_cast<char*>(nullptr));
    } else {
      execl(programPath.c_str(), programPath.c_str(), project.c_str(), static_cast<char*>(nullptr));
    }
    _exit(127);
  }
}

Program::~Program() {
  // Only a child whose exit was never collected is killed, and it is then waited for so that no
  // zombie remains.
  if (pid_ > 0 && !exitCode_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::optional<int> Program::waitForExit(std::chrono::seconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  // Polls without blocking, every 50 ms, until the child is reaped or the deadline passes; an exit
  // code already recorded is returned at once.
  while (!exitCode_ && std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // A child ended by a signal is reported the way shells report it: SIGKILL (9) gives 137.
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  return exitCode_;
}

std::string Program::output() const {
  return readFile(output_);
}

std::string Program::errors() const {
  return readFile(output_.string() + ".err");
}

std::string Program::diagnosis() {
  std::optional<int> code = waitForExit(std::chrono::seconds(0));
  return (code ? "exited with " + std::to_string(*code) : std::string("still running")) + "\nstdout:\n" + output() +
         "\nstderr:\n" + errors();
}

ProgramRun::~ProgramRun() {
  // The program is killed before its X session goes, and both go before the working folder is
  // removed.
  program.reset();
  session.reset();
  if (!workdir.empty()) {
    fs::remove_all(workdir);
  }
}

std::unique_ptr<ProgramRun> startProgram(const std::string& programPath, const fs::path& dataFolder, bool withIcon,
                                         const std::string& project) {
  // Each attempt builds a new run; a failed attempt's run is destroyed at the end of its
  // iteration, which kills its program and removes its folder.
  for (int attempt = 0; attempt < 3; ++attempt) {
    auto run = std::make_unique<ProgramRun>();
    run->session = std::make_unique<XSession>(/*withWindowManager=*/true);
    // A session that cannot start is reported at once, without retrying.
    if (!run->session->ok()) {
      run->failure = run->session->error();
      return run;
    }
    run->workdir = makeWorkdir(dataFolder, withIcon);
    // The program looks for its data beside itself first: a copy beside the copied data finds that.
    const fs::path program = run->workdir / fs::path(programPath).filename();
    fs::copy_file(programPath, program);
    run->program = std::make_unique<Program>(program.string(), run->session->display(), run->workdir, project);
    run->window = findWindow(run->session->display(), "Orvessa", 20);
    if (run->window) {
      return run;
    }
    // A program that has already exited is not retried, and neither is a third stall. For example,
    // attempts 0 and 1 stalling lead to a new session, while attempt 2 stalling reports the
    // failure.
    if (run->program->waitForExit(std::chrono::seconds(0)) || attempt == 2) {
      run->failure = "no window titled Orvessa; " + run->program->diagnosis();
      return run;
    }
  }
  return nullptr;
}

std::optional<WindowGeometry> waitMaximised(const std::string& display, const std::string& window) {
  for (int i = 0; i < 200; ++i) {
    auto g = windowGeometry(display, window);
    // Larger than 1500 x 800 counts as maximised. The check runs every 100 ms for up to 200 tries,
    // and after that the geometry is read once more, 3 s later.
    if (g && g->width > 1500 && g->height > 800) {
      std::this_thread::sleep_for(std::chrono::seconds(3));
      return windowGeometry(display, window);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return std::nullopt;
}

void clickAt(const std::string& display, int x, int y) {
  runCommand("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y), display);
  // The pause between moving and clicking lets the GUI see the pointer hover before the press.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  runCommand("xdotool click 1", display);
}

std::string chooseFromMenu(const std::string& display, ScreenRect nodes, const char* menu, const char* item) {
  std::optional<Image> shot = screenshot(display);
  if (!shot) {
    return "no screenshot";
  }
  const std::optional<ScreenRect> title = findFirstWord(*shot, menu, nodes);
  if (!title) {
    return std::string("no menu \"") + menu + "\" in the Nodes window";
  }
  clickAt(display, title->centerX(), title->centerY());
  // The opened menu shows up a frame or more later, so screenshots are retaken for up to 10 s
  // until the item appears inside `nodes`.
  shot = screenshotUntil(display, std::chrono::seconds(10),
                         [&](const Image& s) { return findFirstWord(s, item, nodes).has_value(); });
  const std::optional<ScreenRect> entry = shot ? findFirstWord(*shot, item, nodes) : std::nullopt;
  if (!entry) {
    return std::string("the menu \"") + menu + "\" has no \"" + item + "\"";
  }
  clickAt(display, entry->centerX(), entry->centerY());
  return "";
}

}  // namespace testsupport
