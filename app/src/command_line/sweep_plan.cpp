/*
 * Reads a sweep file into a plan whose axis values are already the text --set takes, and maps job
 * numbers to those values. readSweepPlan checks the top-level keys, checks each vary key, expands
 * ranges and refuses the file as soon as the job count passes the cap. jobCount, valuesOf and
 * settingsOf treat a job number as a mixed-radix number, one digit per axis, with the last axis
 * changing fastest.
 */
#include "sweep_plan.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "command_error.h"

namespace {

using Json = nlohmann::ordered_json;

// Jobs beyond this are surely a mistake in the file (and their folders would flood the output).
constexpr std::size_t kMaxJobs = 100000;

[[noreturn]] void refuse(const std::filesystem::path& path, const std::string& what) {
  throw CommandError(kExitUsage, path.string() + ": " + what);
}

// A number as --set reads it back exactly: the shortest of %.9g and %.17g that round-trips.
std::string numberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  if (std::stod(text) != value) {
    std::snprintf(text, sizeof text, "%.17g", value);
  }
  return text;
}

// A step of a range: its arithmetic leaves rounding in the last bits (0.059000000000000004 for 0.059),
// which twelve significant digits drop while keeping far more than a parameter, a float, can hold.
std::string stepText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", value);
  return text;
}

// Integers are checked before other numbers so 3 stays "3"; anything other than a boolean, a
// number or three numbers is refused, and refuse never returns.
std::string valueText(const Json& value, const std::filesystem::path& path, const std::string& key) {
  if (value.is_boolean()) {
    return value.get<bool>() ? "true" : "false";
  }
  if (value.is_number_integer()) {
    return std::to_string(value.get<long long>());
  }
  if (value.is_number()) {
    return numberText(value.get<double>());
  }
  if (value.is_array() && value.size() == 3 &&
      std::all_of(value.begin(), value.end(), [](const Json& channel) { return channel.is_number(); })) {
    // A colour becomes three comma-joined numbers, e.g. [1, 0.5, 0] gives "1,0.5,0".
    return numberText(value[0].get<double>()) + "," + numberText(value[1].get<double>()) + "," +
           numberText(value[2].get<double>());
  }
  refuse(path, "\"" + key + "\" lists " + value.dump() + ", which is no number, switch or [r, g, b] colour");
}

std::vector<std::string> axisValues(const Json& listed, const std::filesystem::path& path, const std::string& key) {
  std::vector<std::string> values;
  if (listed.is_array()) {
    for (const Json& value : listed) {
      values.push_back(valueText(value, path, key));
    }
  } else if (listed.is_object()) {
    // Refuses a missing or non-numeric bound before reading it as a double.
    const auto number = [&](const char* name) {
      if (!listed.contains(name) || !listed[name].is_number()) {
        refuse(path, "\"" + key + "\" needs a number \"" + name + "\"");
      }
      return listed[name].get<double>();
    };
    const double from = number("from");
    const double to = number("to");
    // The range of count is checked before get<std::size_t>, so a negative count is never
    // converted.
    if (!listed.contains("count") || !listed["count"].is_number_integer() || listed["count"].get<long long>() < 1 ||
        listed["count"].get<long long>() > static_cast<long long>(kMaxJobs)) {
      refuse(path, "\"" + key + "\" needs a whole \"count\" of at least 1");
    }
    const auto count = listed["count"].get<std::size_t>();
    for (std::size_t i = 0; i < count; ++i) {
      // A count of 1 takes from alone, avoiding the division by count - 1 = 0. For from 0.055, to
      // 0.065 and count 5, step i=1 gives 0.055 + 0.01 * 1 / 4 = 0.0575.
      values.push_back(stepText(count == 1 ? from : from + (to - from) * static_cast<double>(i) / (count - 1)));
    }
  } else {
    refuse(path, "\"" + key + "\" takes a list of values or {\"from\", \"to\", \"count\"}");
  }
  // Reached by an empty list [], which would otherwise make the job count zero.
  if (values.empty()) {
    refuse(path, "\"" + key + "\" lists no value");
  }
  return values;
}

}  // namespace

// The product of the axis sizes; with no axes it is 1, though readSweepPlan refuses an empty
// "vary".
std::size_t SweepPlan::jobCount() const {
  std::size_t count = 1;
  for (const SweepAxis& axis : axes) {
    count *= axis.values.size();
  }
  return count;
}

// Peels digits off the job number from the last axis. With 2 feed values and 5 kill values, job 7
// takes kill 7 % 5 = 2, then 7 / 5 = 1 gives the second feed value. A job at or past jobCount
// wraps around, so callers must stay below it.
std::vector<std::string> SweepPlan::valuesOf(std::size_t job) const {
  std::vector<std::string> values(axes.size());
  for (std::size_t a = axes.size(); a-- > 0;) {
    values[a] = axes[a].values[job % axes[a].values.size()];
    job /= axes[a].values.size();
  }
  return values;
}

std::vector<std::string> SweepPlan::settingsOf(std::size_t job) const {
  std::vector<std::string> settings;
  const std::vector<std::string> values = valuesOf(job);
  for (std::size_t a = 0; a < axes.size(); ++a) {
    settings.push_back(axes[a].key + "=" + values[a]);
  }
  return settings;
}

SweepPlan readSweepPlan(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) {
    refuse(path, "cannot be read (is the name right?)");
  }
  std::stringstream text;
  text << in.rdbuf();
  Json file;
  try {
    file = Json::parse(text.str());
  } catch (const Json::parse_error& error) {
    refuse(path, std::string("is not JSON: ") + error.what());
  }
  if (!file.is_object() || !file.contains("project") || !file["project"].is_string()) {
    refuse(path, "needs \"project\", the project file to run");
  }
  SweepPlan plan;
  // The project is relative to the sweep file's folder; an absolute name replaces that folder when
  // joined.
  plan.project = path.parent_path() / file["project"].get<std::string>();
  if (file.contains("iterations")) {
    // The upper bound keeps get<int> exact.
    if (!file["iterations"].is_number_integer() || file["iterations"].get<long long>() < 1 ||
        file["iterations"].get<long long>() > std::numeric_limits<int>::max()) {
      refuse(path, "\"iterations\" takes a whole number of at least 1");
    }
    plan.iterations = file["iterations"].get<int>();
  }
  if (!file.contains("vary") || !file["vary"].is_object() || file["vary"].empty()) {
    refuse(path, "needs \"vary\", the values to sweep by NODE.PARAM");
  }
  for (const auto& [key, listed] : file["vary"].items()) {
    // The key needs a dot with text on both sides, so ".feed" and "Gray-Scott." are refused; only
    // the first dot splits.
    const std::size_t dot = key.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == key.size()) {
      refuse(path, "\"" + key + "\" in \"vary\" is not NODE.PARAM");
    }
    plan.axes.push_back({key, axisValues(listed, path, key)});
    // The cap is checked after each axis, so the file is refused at the first axis that pushes the
    // product past it.
    if (plan.jobCount() > kMaxJobs) {
      refuse(path, "makes more than " + std::to_string(kMaxJobs) + " jobs");
    }
  }
  // Unknown top-level keys are refused only after "vary" has been checked.
  for (const auto& [key, ignored] : file.items()) {
    if (key != "project" && key != "iterations" && key != "vary") {
      refuse(path, "has no use for \"" + key + "\"");
    }
  }
  return plan;
}

// Pads to the digits of the highest job number: for 100 jobs, 99 has two digits, so job 7 becomes
// job_07. With no jobs the width is 1, and a number longer than the width gets no padding.
std::string jobFolderName(std::size_t job, std::size_t jobCount) {
  const std::size_t digits = std::to_string(jobCount > 0 ? jobCount - 1 : 0).size();
  std::string number = std::to_string(job);
  return "job_" + std::string(digits - std::min(digits, number.size()), '0') + number;
}
