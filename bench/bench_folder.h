// A folder of this benchmark process for the files a benchmark writes, removed when it ends.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

class BenchFolder {
 public:
  explicit BenchFolder(const std::string& name)
      : path(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  const std::filesystem::path path;
};
