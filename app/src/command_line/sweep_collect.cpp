/*
 * Builds a sweep's two summaries from what its output folder holds. It reads back the plan the
 * sweep wrote, then asks each job's folder what became of that job, in job order, so that CSV row
 * k and the k-th entry handed to the contact sheet both describe job k. summarise decides a job's
 * status from its report and failure files; collectSweep turns each status into a CSV row and
 * collects the entries for the sheet.
 */
#include "sweep_collect.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "command_error.h"
#include "contact_sheet.h"
#include "file/replace_file.h"
#include "sweep_folder.h"

namespace fs = std::filesystem;

namespace {

// Quotes only text that holds a comma, quote or line break, doubling each quote inside, so a"b
// becomes "a""b" and plain text passes unchanged.
std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) {
    return text;
  }
  std::string quoted = "\"";
  for (char c : text) {
    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  }
  return quoted + "\"";
}

// seconds keeps the report's "seconds" as its JSON text, and stays empty unless the job is done.
struct JobSummary {
  SheetJob sheet;
  std::string seconds;
};

// What the job's folder says of it. Its files are named by their place in the job's folder, so that
// the summary holds wherever the sweep was started from.
JobSummary summarise(const JobFiles& files) {
  // A folder with neither a report nor a failure file, such as a job never started or still
  // running, stays "not run" with no files.
  JobSummary summary{{"not run", {}}, ""};
  if (fs::exists(files.result)) {
    try {
      // An empty or malformed report and a missing "files" or "seconds" key all throw
      // nlohmann::json exceptions, which the catch below handles.
      const nlohmann::json report = nlohmann::json::parse(readText(files.result));
      for (const auto& file : report.at("files")) {
        // Only the file name is kept and joined to this job folder, so a path written elsewhere
        // still names the file here.
        summary.sheet.files.push_back(files.folder / fs::path(file.get<std::string>()).filename());
      }
      summary.seconds = report.at("seconds").dump();
      summary.sheet.status = "done";
    } catch (const nlohmann::json::exception&) {
      // Files added before the failure are dropped, so an unreadable report names no files.
      summary.sheet.files.clear();
      summary.sheet.status = "unreadable report";
    }
  } else if (fs::exists(files.failed)) {
    summary.sheet.status = "failed";
  }
  return summary;
}

}  // namespace

void collectSweep(const fs::path& folder) {
  const SweepPlan plan = readWrittenPlan(folder);
  std::string csv = "job";
  for (const SweepAxis& axis : plan.axes) {
    csv += "," + csvField(axis.key);
  }
  // These columns follow each row's order: job number, one value per axis in plan order, then
  // status, files and seconds.
  csv += ",status,files,seconds\n";
  const std::size_t total = plan.jobCount();
  std::vector<SheetJob> sheetJobs;
  sheetJobs.reserve(total);
  for (std::size_t job = 0; job < total; ++job) {
    const JobSummary summary = summarise(JobFiles(folder, job, total));
    csv += std::to_string(job);
    for (const std::string& value : plan.valuesOf(job)) {
      csv += "," + csvField(value);
    }
    std::string written;
    for (const fs::path& file : summary.sheet.files) {
      // Files are joined with ';' and made relative to the output folder, e.g. job_07/a.png.
      written += (written.empty() ? "" : ";") + file.lexically_relative(folder).string();
    }
    csv += "," + csvField(summary.sheet.status) + "," + csvField(written) + "," + summary.seconds + "\n";
    sheetJobs.push_back(summary.sheet);
  }
  // index.csv is written before the sheet, so it survives even if the picture cannot be written.
  if (!replaceFile((folder / "index.csv").string(), csv)) {
    throw CommandError(kExitOutputFolder, "cannot write " + (folder / "index.csv").string());
  }
  if (!writePng(drawContactSheet(plan, sheetJobs), folder / "contact_sheet.png")) {
    throw CommandError(kExitOutputFolder, "cannot write " + (folder / "contact_sheet.png").string());
  }
}
