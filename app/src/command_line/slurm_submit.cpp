/*
 * Submits a sweep's remaining jobs as one Slurm job array and waits for it to end. runOnSlurm
 * writes a script whose task K runs this program's sweep for job K, and clears earlier failure
 * markers. It then spawns sbatch --wait --parsable with its output streams going to files, and
 * polls the job folders until sbatch exits. An empty id file means the submission was refused.
 * Each job left with neither a result nor a failure is then marked failed.
 */
#include "slurm_submit.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "command_error.h"
#include "command_line/commands.h"
#include "file/replace_file.h"
#include "sweep_folder.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// What the array's tasks write on their standard streams, and sbatch's own replies.
constexpr const char* kSlurmFolder = "slurm";

// A word for sh, whatever it holds: inside single quotes nothing is special but the quote itself.
std::string shellWord(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    // Each quote becomes '\'' (close, escaped quote, reopen), so it's becomes 'it'\''s'.
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

// "0-3,5,8-9" for jobs 0, 1, 2, 3, 5, 8, 9.
std::string arrayRanges(const std::vector<std::size_t>& jobs) {
  std::string ranges;
  // Neighbours in the list that differ by one merge into "first-last", and a lone number stays on
  // its own.
  for (std::size_t i = 0; i < jobs.size();) {
    std::size_t last = i;
    while (last + 1 < jobs.size() && jobs[last + 1] == jobs[last] + 1) {
      ++last;
    }
    ranges += (ranges.empty() ? "" : ",") + std::to_string(jobs[i]);
    if (last > i) {
      ranges += "-" + std::to_string(jobs[last]);
    }
    i = last + 1;
  }
  return ranges;
}

std::string script(const SlurmSubmission& submission) {
  const fs::path logs = fs::absolute(submission.out) / kSlurmFolder;
  std::ostringstream text;
  // %a in the log path is the array task id, so each task gets its own log. The paths are absolute
  // so they hold wherever a task starts.
  text << "#!/bin/sh\n"
       << "# One task per job of a sweep still to run; task K runs job K into its folder.\n"
       << "#SBATCH --job-name=orvessa-sweep\n"
       << "#SBATCH --array=" << arrayRanges(submission.jobs) << "\n"
       << "#SBATCH --output=" << (logs / "task_%a.log").string() << "\n"
       << "exec " << shellWord(fs::absolute(submission.program).string()) << " sweep "
       << shellWord(fs::absolute(submission.sweep).string()) << " --out "
       << shellWord(fs::absolute(submission.out).string()) << " --task \"$SLURM_ARRAY_TASK_ID\"\n";
  return text.str();
}

std::size_t reported(const SlurmSubmission& submission, std::size_t jobCount) {
  std::size_t count = 0;
  for (std::size_t job : submission.jobs) {
    const JobFiles files(submission.out, job, jobCount);
    // A job counts as ended once its result file or its failure file exists.
    count += fs::exists(files.result) || fs::exists(files.failed);
  }
  return count;
}

}  // namespace

std::vector<std::string> sbatchWords(const std::string& args) {
  std::istringstream split(args);
  std::vector<std::string> words;
  for (std::string word; split >> word;) {
    // Refuses the options the submission sets itself, written as "--array", "--array=…", or for
    // short forms joined to a value, such as "-a5".
    for (const char* own : {"--array", "-a", "--wait", "-W", "--parsable", "--output", "-o"}) {
      if (word == own || word.starts_with(std::string(own) + "=") ||
          (std::string(own).size() == 2 && word.starts_with(own))) {
        throw CommandError(kExitUsage, "--sbatch may not set " + std::string(own) + ": the sweep sets it itself");
      }
    }
    words.push_back(word);
  }
  return words;
}

void checkSbatch() {
  const char* path = std::getenv("PATH");
  // Looks for an executable sbatch in each PATH folder, skipping empty entries.
  std::istringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (!folder.empty() && access((fs::path(folder) / "sbatch").c_str(), X_OK) == 0) {
      return;
    }
  }
  throw CommandError(kExitCluster, "--slurm needs Slurm's sbatch, which is not on the PATH");
}

void runOnSlurm(const SlurmSubmission& submission, std::ostream& err) {
  const fs::path logs = submission.out / kSlurmFolder;
  const std::size_t jobCount = readWrittenPlan(submission.out).jobCount();
  const fs::path scriptFile = submission.out / "sweep.sbatch";
  std::error_code error;
  fs::create_directories(logs, error);
  if (error || !replaceFile(scriptFile.string(), script(submission))) {
    throw CommandError(kExitCluster, "cannot write " + scriptFile.string());
  }
  std::vector<std::string> args{"sbatch", "--wait", "--parsable"};
  args.insert(args.end(), submission.sbatchArgs.begin(), submission.sbatchArgs.end());
  args.push_back(scriptFile.string());
  std::vector<char*> argv;
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  // A task's failure from an earlier attempt is not this attempt's answer.
  for (std::size_t job : submission.jobs) {
    fs::remove(JobFiles(submission.out, job, jobCount).failed, error);
  }
  const fs::path id = logs / "sbatch_id.txt";
  const fs::path messages = logs / "sbatch_messages.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The files are truncated so that an old id cannot pass for a new one; with --parsable, stdout
  // holds just the array id.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, id.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  // posix_spawnp searches PATH and returns an error number rather than setting errno.
  const int spawned = posix_spawnp(&pid, "sbatch", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    throw CommandError(kExitCluster,
                       "cannot start sbatch: is Slurm installed here? (" + std::string(std::strerror(spawned)) + ")");
  }

  // sbatch --wait returns when every task has ended; meanwhile the job folders tell how far it is.
  const bool shown = isatty(STDERR_FILENO) == 1;
  int status = 0;
  // Polls without blocking every half second; the loop ends once waitpid stops returning 0.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (shown) {
      err << "\rslurm: " << reported(submission, jobCount) << " of " << submission.jobs.size() << " tasks ended   "
          << std::flush;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  if (shown) {
    err << '\n';
  }
  // With --parsable, sbatch prints the array's id once it is submitted; without it the submission
  // failed, and its last message says why.
  if (readText(id).empty()) {
    std::istringstream lines(readText(messages));
    std::string why = "no message";
    for (std::string line; std::getline(lines, line);) {
      // Keeps the last line that is not empty: "a\nb\n\n" gives "b".
      why = line.empty() ? why : line;
    }
    throw CommandError(kExitCluster, "sbatch refused the sweep: " + why);
  }
  // Tasks the cluster ended before they could report (cancelled, out of time, killed) are recorded as
  // failed, pointing at what Slurm kept of them.
  for (std::size_t job : submission.jobs) {
    const JobFiles files(submission.out, job, jobCount);
    // The job's folder is created first, since a task killed before it started may never have made
    // one.
    if (!fs::exists(files.result) && !fs::exists(files.failed)) {
      fs::create_directories(files.folder, error);
      replaceFile(files.failed.string(), "the cluster ended task " + std::to_string(job) + " before it reported; see " +
                                             (logs / ("task_" + std::to_string(job) + ".log")).string() + "\n");
    }
  }
}
