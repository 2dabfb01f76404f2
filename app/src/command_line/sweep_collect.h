// "orvessa collect DIR": sums up a sweep's output folder in DIR/index.csv (job, values, status, files,
// seconds) and DIR/contact_sheet.png (every job's picture, labelled with its values).
#pragma once

#include <filesystem>

// Throws CommandError when DIR holds no sweep (kExitUsage) or when a summary cannot be written
// (kExitOutputFolder).
void collectSweep(const std::filesystem::path& folder);
