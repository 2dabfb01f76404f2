// What a sweep's output folder holds: the plan the sweep was started with, which single tasks and
// "collect" read back, and a folder per job with the job's files and its report.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "sweep_plan.h"

// Writes DIR/sweep_plan.json; throws CommandError (kExitOutputFolder) when it cannot.
void writePlan(const SweepPlan& plan, const std::filesystem::path& folder);
// Throws CommandError (kExitUsage) when the folder holds no sweep.
SweepPlan readWrittenPlan(const std::filesystem::path& folder);

// The files of one job in its folder.
struct JobFiles {
  std::filesystem::path folder;
  std::filesystem::path result;   // the run's report; its presence marks the job finished
  std::filesystem::path partial;  // the report while the job runs
  std::filesystem::path log;      // the run's error stream
  std::filesystem::path failed;   // why the job failed

  JobFiles(const std::filesystem::path& out, std::size_t job, std::size_t jobCount);
};

// The whole file; empty when it cannot be read.
std::string readText(const std::filesystem::path& path);
