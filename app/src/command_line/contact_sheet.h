// A sweep's contact sheet: one picture per job, laid out in a grid over the first two varied values (a
// row per value of the first, the jobs of one value side by side in the order they run), each labelled
// with the job's values. A job's picture is its texture when it wrote one, else its coloured mesh drawn
// from the window's opening camera; a job without either shows its status.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "sheet_image.h"
#include "sweep_plan.h"

struct SheetJob {
  std::string status;  // as index.csv gives it: "done", "failed", "not run", ...
  std::vector<std::filesystem::path> files;
};

// The largest number of jobs a sheet shows; a larger sweep shows its first ones.
inline constexpr std::size_t kMaxSheetJobs = 2500;

// jobs holds one entry per job of the plan.
RgbImage drawContactSheet(const SweepPlan& plan, const std::vector<SheetJob>& jobs);
