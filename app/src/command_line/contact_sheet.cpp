/*
 * Draws a sweep's contact sheet in three passes. layoutFor picks the grid and tile size from the
 * plan and job count, and jobPictures makes every shown job's picture in parallel.
 * drawContactSheet then pastes them row by row onto a white sheet, with each job's axis values
 * written beneath its tile. Jobs past kMaxSheetJobs are not drawn.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "mesh/ply.h"
#include "mesh_preview.h"

namespace fs = std::filesystem;

namespace {

constexpr Rgb kPaper{255, 255, 255};
constexpr Rgb kInk{40, 40, 40};
constexpr Rgb kEmptyTile{200, 200, 200};
constexpr int kGap = 10;
constexpr int kLargestTile = 192;
constexpr int kSmallestTile = 64;
// Wider sheets get smaller pictures, down to kSmallestTile.
constexpr int kWidestSheet = 6000;

struct Layout {
  std::size_t shown = 0;
  int columns = 1;
  int rows = 1;
  int tile = kLargestTile;
  int cellHeight = 0;  // picture and labels
};

Layout layoutFor(const SweepPlan& plan, std::size_t jobCount) {
  Layout layout;
  layout.shown = std::min(jobCount, kMaxSheetJobs);
  // With two feed values and five kill values, 10 jobs give 5 columns and 2 rows. With one axis or
  // none, 10 jobs give ceil(√10) = 4 columns and 3 rows.
  if (plan.axes.size() >= 2) {
    // A row per value of the first axis: the jobs of one value are consecutive.
    layout.columns = static_cast<int>(jobCount / plan.axes[0].values.size());
  } else {
    layout.columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(layout.shown))));
  }
  // The lower bound of 1 keeps the row and tile divisions defined when nothing is shown: 0 jobs
  // give 1 column and 0 rows.
  layout.columns = std::max(1, std::min(layout.columns, static_cast<int>(layout.shown)));
  layout.rows = static_cast<int>((layout.shown + layout.columns - 1) / layout.columns);
  // Tiles shrink as columns grow: 5 columns give 1190, clamped to 192; 50 give 110; 100 give 50,
  // raised to 64.
  layout.tile = std::clamp(kWidestSheet / layout.columns - kGap, kSmallestTile, kLargestTile);
  layout.cellHeight = layout.tile + static_cast<int>(plan.axes.size()) * textLineHeight() + 4;
  return layout;
}

// "feed" for "Gray-Scott.feed", unless two axes share that name.
std::vector<std::string> axisLabels(const SweepPlan& plan) {
  std::vector<std::string> labels;
  for (const SweepAxis& axis : plan.axes) {
    const std::size_t dot = axis.key.rfind('.');
    labels.push_back(dot == std::string::npos ? axis.key : axis.key.substr(dot + 1));
  }
  // If any two short labels collide, every label goes back to its full key, so labels stay
  // distinct and uniform.
  for (std::size_t a = 0; a < labels.size(); ++a) {
    if (std::count(labels.begin(), labels.end(), labels[a]) > 1) {
      for (std::size_t b = 0; b < labels.size(); ++b) {
        labels[b] = plan.axes[b].key;
      }
      break;
    }
  }
  return labels;
}

std::optional<RgbImage> meshPicture(const fs::path& path, int size) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  MeshData mesh;
  PlyReadNotes notes;
  // Null when the file cannot be opened or does not parse as PLY.
  if (!in || parsePly(bytes.str(), mesh, notes) != kPlyOk) {
    return std::nullopt;
  }
  return renderMeshPreview(mesh, size);
}

// The job's texture if it wrote one, else its coloured mesh; nothing when neither can be read.
std::optional<RgbImage> jobPicture(const SheetJob& job, int size) {
  // Extensions form the outer loop, so any .png beats a .ply wherever it sits in the list. Once a
  // file with that extension is found, its result is returned even when reading fails, and the
  // mesh is not tried.
  for (const char* extension : {".png", ".ply"}) {
    for (const fs::path& file : job.files) {
      if (file.extension() == extension) {
        return extension == std::string(".png") ? readPng(file) : meshPicture(file, size);
      }
    }
  }
  return std::nullopt;
}

// Every shown job's picture. Reading a job's mesh and drawing it take a few tens of milliseconds, as long
// as starting its process: they are spread over the cores, each picture made by one thread into its own
// slot.
std::vector<std::optional<RgbImage>> jobPictures(const std::vector<SheetJob>& jobs, const Layout& layout) {
  std::vector<std::optional<RgbImage>> pictures(layout.shown);
  // Threads claim job indexes from this counter, so each slot is written by one thread only. Jobs
  // that are not "done" keep an empty slot.
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t job = next++; job < layout.shown; job = next++) {
      if (jobs[job].status == "done") {
        pictures[job] = jobPicture(jobs[job], layout.tile);
      }
    }
  };
  // hardware_concurrency may report 0, hence the max with 1. There are never more threads than
  // shown jobs, and the calling thread works too, so helpers are counted from 1.
  const std::size_t threads = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), layout.shown);
  std::vector<std::thread> helpers;
  for (std::size_t i = 1; i < threads; ++i) {
    helpers.emplace_back(work);
  }
  work();
  for (std::thread& helper : helpers) {
    helper.join();
  }
  return pictures;
}

}  // namespace

RgbImage drawContactSheet(const SweepPlan& plan, const std::vector<SheetJob>& jobs) {
  const Layout layout = layoutFor(plan, jobs.size());
  const std::vector<std::string> labels = axisLabels(plan);
  const std::vector<std::optional<RgbImage>> pictures = jobPictures(jobs, layout);
  // With 5 columns of 192-pixel tiles, the sheet is 10 + 5 × 202 = 1020 pixels wide.
  RgbImage sheet(kGap + layout.columns * (layout.tile + kGap), kGap + layout.rows * (layout.cellHeight + kGap), kPaper);
  for (std::size_t job = 0; job < layout.shown; ++job) {
    const int x = kGap + static_cast<int>(job % layout.columns) * (layout.tile + kGap);
    const int y = kGap + static_cast<int>(job / layout.columns) * (layout.cellHeight + kGap);
    const std::optional<RgbImage>& picture = pictures[job];
    if (picture) {
      drawScaled(sheet, *picture, x, y, layout.tile, layout.tile);
    } else {
      fillRect(sheet, x, y, layout.tile, layout.tile, kEmptyTile);
      // A done job whose picture could not be made reads "no picture"; any other job shows its
      // status.
      const std::string why = jobs[job].status == "done" ? "no picture" : jobs[job].status;
      drawText(sheet, why, x + 4, y + (layout.tile - textLineHeight()) / 2, layout.tile - 8, kInk);
    }
    const std::vector<std::string> values = plan.valuesOf(job);
    for (std::size_t a = 0; a < values.size(); ++a) {
      drawText(sheet, labels[a] + " " + values[a], x, y + layout.tile + 2 + static_cast<int>(a) * textLineHeight(),
               layout.tile, kInk);
    }
  }
  return sheet;
}
