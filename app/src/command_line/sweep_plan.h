// A sweep file: the project, the iterations and the values to vary, and the jobs they make.
//
//   {"project": "petal.orvessa", "iterations": 5000,
//    "vary": {"Gray-Scott.feed": [0.03, 0.035], "Gray-Scott.kill": {"from": 0.055, "to": 0.065, "count": 5}}}
//
// The jobs are the cartesian product of the varied values, the first varied key changing slowest, so job
// k's values follow from k alone.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct SweepAxis {
  std::string key;                  // NODE.PARAM, as --set takes it
  std::vector<std::string> values;  // as --set takes them
};

struct SweepPlan {
  std::filesystem::path project;  // resolved against the sweep file's folder
  std::optional<int> iterations;
  std::vector<SweepAxis> axes;  // in the file's order

  std::size_t jobCount() const;
  // The value of every axis in job k, in axis order.
  std::vector<std::string> valuesOf(std::size_t job) const;
  // The --set arguments of job k.
  std::vector<std::string> settingsOf(std::size_t job) const;
};

// Reads and checks a sweep file; throws CommandError (kExitUsage) saying what is wrong with it.
SweepPlan readSweepPlan(const std::filesystem::path& path);

// The name of job k's folder: "job_" and k, zero-padded to the digits of the job count.
std::string jobFolderName(std::size_t job, std::size_t jobCount);
