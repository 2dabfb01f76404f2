/*
 * Keeps the plan of a sweep in its output folder and names the files of each job. writePlan stores
 * the axes with values already in text form and in their original order. readWrittenPlan reverses
 * this, so single tasks and collect see the same axes, values and job numbering without the sweep
 * file.
 */
#include "sweep_folder.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "command_error.h"
#include "file/replace_file.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPlanFile = "sweep_plan.json";

}  // namespace

// A file that cannot be opened yields an empty string, which the JSON readers then refuse as
// unparsable.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writePlan(const SweepPlan& plan, const fs::path& folder) {
  // ordered_json keeps the written key order, and axes stay in plan order because valuesOf decodes
  // job numbers by that order.
  nlohmann::ordered_json axes = nlohmann::ordered_json::array();
  for (const SweepAxis& axis : plan.axes) {
    axes.push_back({{"key", axis.key}, {"values", axis.values}});
  }
  // The project is made absolute so a task started from another working directory still finds it;
  // unset iterations are written as null.
  const nlohmann::ordered_json written = {
      {"project", fs::absolute(plan.project).string()},
      {"iterations", plan.iterations ? nlohmann::ordered_json(*plan.iterations) : nlohmann::ordered_json()},
      {"axes", axes}};
  if (!replaceFile((folder / kPlanFile).string(), written.dump(2) + "\n")) {
    throw CommandError(kExitOutputFolder, "cannot write " + (folder / kPlanFile).string());
  }
}

SweepPlan readWrittenPlan(const fs::path& folder) {
  const fs::path path = folder / kPlanFile;
  try {
    // A missing file, bad JSON, a missing key or a wrong type all become "holds no sweep"; the
    // CommandError thrown inside the loop is not a JSON exception and passes through unchanged.
    const nlohmann::ordered_json written = nlohmann::ordered_json::parse(readText(path));
    SweepPlan plan;
    plan.project = written.at("project").get<std::string>();
    if (!written.at("iterations").is_null()) {
      plan.iterations = written["iterations"].get<int>();
    }
    for (const auto& axis : written.at("axes")) {
      plan.axes.push_back({axis.at("key").get<std::string>(), axis.at("values").get<std::vector<std::string>>()});
      // An axis without values would make jobCount zero and make valuesOf take a remainder by
      // zero.
      if (plan.axes.back().values.empty()) {
        throw CommandError(kExitUsage, path.string() + " is damaged: " + plan.axes.back().key + " has no values");
      }
    }
    return plan;
  } catch (const nlohmann::ordered_json::exception&) {
    throw CommandError(kExitUsage, folder.string() + " holds no sweep (no readable " + kPlanFile + ")");
  }
}

// Only builds paths and creates nothing; the folder name pads to jobCount, so every caller must
// pass the plan's full job count.
JobFiles::JobFiles(const fs::path& out, std::size_t job, std::size_t jobCount)
    : folder(out / jobFolderName(job, jobCount)),
      result(folder / "result.json"),
      partial(folder / "result.json.partial"),
      log(folder / "log.txt"),
      failed(folder / "failed.txt") {}
