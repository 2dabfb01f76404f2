/*
 * Runs a sweep: checks the plan, writes it into the output folder, lists the jobs without a
 * report, and runs them as child processes of this program or as a Slurm array. It then counts
 * outcomes from the job folders and collects them. A job started here writes its report to
 * result.json.partial, which is renamed to result.json on success or replaced by failed.txt on
 * failure. Only result.json marks a job finished, so a later sweep reruns failed jobs. runTask
 * follows the same file path inside one process for a cluster task.
 */
#include "sweep_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "command_error.h"
#include "file/replace_file.h"
#include "option_words.h"
#include "project_run.h"
#include "slurm_submit.h"
#include "sweep_collect.h"
#include "sweep_folder.h"
#include "sweep_plan.h"

// Handed to posix_spawn so each job inherits this process's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The partial report is removed, so a failed job leaves failed.txt and its log but no report;
// removal errors are ignored.
void recordFailure(const JobFiles& files, int code, const std::string& why) {
  std::error_code ignored;
  fs::remove(files.partial, ignored);
  std::ofstream(files.failed) << "exit code " << code << ": " << why << '\n';
}

// The last non-empty line of the job's log: the run's message when it failed.
std::string lastLine(const fs::path& log) {
  std::istringstream lines(readText(log));
  std::string last;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) {
      last = line;
    }
  }
  // An empty or unreadable log gives "no message".
  return last.empty() ? "no message" : last;
}

// The job's own folder is its --out, so its files land beside its report and log.
std::vector<std::string> runArguments(const SweepPlan& plan, std::size_t job, const fs::path& folder) {
  std::vector<std::string> args{"run", plan.project.string()};
  if (plan.iterations) {
    args.insert(args.end(), {"--iterations", std::to_string(*plan.iterations)});
  }
  for (const std::string& setting : plan.settingsOf(job)) {
    args.insert(args.end(), {"--set", setting});
  }
  args.insert(args.end(), {"--out", folder.string()});
  return args;
}

// Starts "program run ..." for the job with its report and its log in the job's folder.
pid_t startJob(const fs::path& program, const SweepPlan& plan, std::size_t job, const JobFiles& files) {
  fs::create_directories(files.folder);
  std::vector<std::string> args = runArguments(plan, job, files.folder);
  // The program path is also the child's argv[0].
  args.insert(args.begin(), program.string());
  std::vector<char*> argv;
  // posix_spawn takes non-const char*, and args outlives the spawn, so these pointers stay valid.
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output, the run's report, goes to the partial file and its error stream
  // to the log; O_TRUNC clears both from an earlier attempt.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, files.partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, files.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  // The program is started by path, with no PATH search; any nonzero result is reported as -1.
  const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

// The job's outcome once its process ended: the report kept, or the failure recorded. Whether it finished.
bool finishJob(const JobFiles& files, int status) {
  // Only a normal exit with kExitOk counts; a leftover failed.txt from an earlier attempt is
  // removed before the report is kept.
  if (WIFEXITED(status) && WEXITSTATUS(status) == kExitOk) {
    std::error_code ignored;
    fs::remove(files.failed, ignored);
    fs::rename(files.partial, files.result);
    return true;
  }
  // A normal exit records its code and the log's last line; a signal records -1 and the signal
  // number.
  recordFailure(
      files, WIFEXITED(status) ? WEXITSTATUS(status) : -1,
      WIFEXITED(status) ? lastLine(files.log) : "the run was killed by signal " + std::to_string(WTERMSIG(status)));
  return false;
}

// One line on the error stream, redrawn in place when that is a terminal.
class SweepProgress {
 public:
  // The line is drawn only when standard error is a terminal; the clock starts at construction.
  SweepProgress(std::ostream& err, std::size_t total) : err(err), total(total), shown(isatty(STDERR_FILENO) == 1) {}
  void show(std::size_t done, std::size_t failed, std::size_t finishedHere, std::size_t left) {
    if (!shown) {
      return;
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Average time per job finished here times jobs left: 120 s for 4 jobs with 10 left gives 300
    // s, shown as 5m0s, and "?" until a job ends.
    const long secondsLeft = finishedHere == 0 ? -1 : static_cast<long>(elapsed / finishedHere * left);
    // \r returns to the line start, and the trailing spaces cover what remains of a longer earlier
    // line.
    err << "\rdone " << done << ", failed " << failed << ", total " << total << ", time left "
        << (secondsLeft < 0 ? std::string("?")
                            : std::to_string(secondsLeft / 60) + "m" + std::to_string(secondsLeft % 60) + "s")
        << "   " << std::flush;
  }
  void end() {
    if (shown) {
      err << '\n';
    }
  }

 private:
  std::ostream& err;
  std::size_t total;
  bool shown;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// Runs the jobs, `parallel` processes at once, with one progress line.
void runLocally(const fs::path& program, const SweepPlan& plan, const fs::path& out,
                const std::vector<std::size_t>& pending, unsigned parallel, std::ostream& err) {
  const std::size_t total = plan.jobCount();
  // Jobs finished before this sweep started count as done from the start.
  std::size_t done = total - pending.size();
  std::map<pid_t, std::size_t> running;
  std::size_t failed = 0;
  std::size_t finishedHere = 0;
  std::size_t next = 0;
  SweepProgress progress(err, total);
  progress.show(done, failed, finishedHere, pending.size());
  while (next < pending.size() || !running.empty()) {
    // Starts jobs until `parallel` are running or none are left, then waits below for any one of
    // them.
    while (next < pending.size() && running.size() < parallel) {
      const std::size_t job = pending[next++];
      const JobFiles files(out, job, total);
      const pid_t pid = startJob(program, plan, job, files);
      // A job that cannot start counts as both failed and finished here, and the next pending job
      // is tried.
      if (pid < 0) {
        recordFailure(files, -1, "could not start " + program.string());
        ++failed;
        ++finishedHere;
        continue;
      }
      running.emplace(pid, job);
    }
    // With nothing running, every pending job has been started, so continue re-tests the loop
    // condition and ends the loop.
    if (running.empty()) {
      continue;
    }
    int status = 0;
    // Any child may end; a pid not in the map, including the -1 of a failed wait, is skipped.
    const pid_t ended = waitpid(-1, &status, 0);
    const auto found = running.find(ended);
    if (found == running.end()) {
      continue;
    }
    const bool ok = finishJob(JobFiles(out, found->second, total), status);
    running.erase(found);
    // The bool adds 1 to exactly one of the two counts.
    done += ok;
    failed += !ok;
    ++finishedHere;
    progress.show(done, failed, finishedHere, pending.size() - finishedHere);
  }
  progress.end();
}

// One job in this process (a cluster's task): the same files as a job the sweep starts.
int runTask(const SweepOptions& options, std::ostream& err, const std::function<OffscreenGpu()>& startGpu) {
  // A task reads the plan the sweep wrote rather than the sweep file, so it numbers jobs the same
  // way.
  const SweepPlan plan = readWrittenPlan(options.out);
  if (*options.task >= plan.jobCount()) {
    throw CommandError(kExitUsage, "the sweep has jobs 0 to " + std::to_string(plan.jobCount() - 1) + ", not " +
                                       std::to_string(*options.task));
  }
  const JobFiles files(options.out, *options.task, plan.jobCount());
  prepareOutputFolder(files.folder);
  RunOptions run{plan.project, plan.iterations, plan.settingsOf(*options.task), files.folder};
  std::ostringstream report;
  try {
    // Only a CommandError is recorded as the job's failure before it is rethrown, so the task
    // still exits with that error's code.
    runProject(run, report, err, startGpu);
  } catch (const CommandError& error) {
    recordFailure(files, error.code, error.what());
    throw;
  }
  // The report goes through the partial file, and status 0 is the wait status of a normal exit
  // with code 0, so the rename path is the same as for a child.
  std::ofstream(files.partial) << report.str();
  finishJob(files, 0);
  return kExitOk;
}

}  // namespace

SweepOptions parseSweepOptions(std::span<const std::string> args) {
  SweepOptions options;
  bool haveSweep = false;
  bool haveOut = false;
  bool haveJobs = false;
  bool haveSbatch = false;
  OptionWords words(args);
  while (words.next()) {
    const std::string& word = words.word();
    if (word == "--out") {
      options.out = words.value();
      haveOut = true;
    } else if (word == "--jobs") {
      // --jobs is capped at 1024.
      options.jobs = static_cast<unsigned>(std::min<std::size_t>(wholeNumber(words.value(), word, 1), 1024));
      haveJobs = true;
    } else if (word == "--task") {
      options.task = wholeNumber(words.value(), word, 0);
    } else if (word == "--slurm") {
      options.slurm = true;
    } else if (word == "--sbatch") {
      // --sbatch may be given more than once; its words accumulate in order.
      haveSbatch = true;
      const std::vector<std::string> more = sbatchWords(words.value());
      options.sbatchArgs.insert(options.sbatchArgs.end(), more.begin(), more.end());
    } else if (word.starts_with("-")) {
      throw CommandError(kExitUsage, "sweep has no option " + word);
    } else if (haveSweep) {
      throw CommandError(kExitUsage, "sweep takes one sweep file, not also \"" + word + "\"");
    } else {
      options.sweep = word;
      haveSweep = true;
    }
  }
  if (!haveSweep || !haveOut) {
    throw CommandError(kExitUsage, "sweep needs a sweep file and --out DIR");
  }
  // Slurm options and local options are refused in any mixed combination, so exactly one of the
  // three modes is chosen.
  if (haveSbatch && !options.slurm) {
    throw CommandError(kExitUsage, "--sbatch goes with --slurm");
  }
  if (options.slurm && (haveJobs || options.task)) {
    throw CommandError(kExitUsage, std::string(haveJobs ? "--jobs" : "--task") + " is for a sweep without --slurm");
  }
  if (options.task && haveJobs) {
    throw CommandError(kExitUsage, "--task runs one job: --jobs has no use beside it");
  }
  return options;
}

int runSweep(const SweepOptions& options, const fs::path& program, std::ostream& out, std::ostream& err,
             const std::function<OffscreenGpu()>& startGpu) {
  // A task skips the plan checks, the folder set-up and the plan writing, all done by the sweep
  // that started it.
  if (options.task) {
    return runTask(options, err, startGpu);
  }
  const auto started = std::chrono::steady_clock::now();
  const SweepPlan plan = readSweepPlan(options.sweep);
  // Every value of every axis must apply before anything is written; one project load checks them all.
  std::vector<std::string> everyValue;
  for (const SweepAxis& axis : plan.axes) {
    for (const std::string& value : axis.values) {
      everyValue.push_back(axis.key + "=" + value);
    }
  }
  checkRun(plan.project, everyValue);
  if (program.empty()) {
    throw CommandError(kExitRunFailed, "this program cannot start the jobs of a sweep");
  }
  if (options.slurm) {
    checkSbatch();
  }
  prepareOutputFolder(options.out);
  writePlan(plan, options.out);

  const std::size_t total = plan.jobCount();
  std::vector<std::size_t> pending;
  // Every job without result.json is pending, including jobs that failed earlier, so a rerun tries
  // them again.
  for (std::size_t job = 0; job < total; ++job) {
    if (!fs::exists(JobFiles(options.out, job, total).result)) {
      pending.push_back(job);
    }
  }
  if (options.slurm) {
    // Nothing is submitted when every job has already finished.
    if (!pending.empty()) {
      runOnSlurm({program, options.sweep, options.out, pending, options.sbatchArgs}, err);
    }
  } else {
    // hardware_concurrency may return 0, and the max keeps at least one process.
    const unsigned parallel = options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    runLocally(program, plan, options.out, pending, parallel, err);
  }
  // Outcomes are counted from the folders rather than from the runner, so Slurm tasks and earlier
  // runs count too; a job counts as failed only when it has no report.
  std::size_t done = 0;
  std::size_t failed = 0;
  for (std::size_t job = 0; job < total; ++job) {
    const JobFiles files(options.out, job, total);
    done += fs::exists(files.result);
    failed += !fs::exists(files.result) && fs::exists(files.failed);
  }
  collectSweep(options.out);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  out << nlohmann::json{{"jobs", total}, {"done", done}, {"failed", failed}, {"seconds", seconds}}.dump() << std::endl;
  // Any failed job makes the whole sweep exit with kExitRunFailed, even after the summaries were
  // written.
  return failed > 0 ? kExitRunFailed : kExitOk;
}
