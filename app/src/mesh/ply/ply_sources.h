// Value sources over the data section of a PLY file: one for each binary byte order, one for ASCII.
// Both convert every scalar type to double and check each count against the bytes that are left,
// so nothing is read or allocated beyond what the file holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ply_header.h"

class BinarySource {
 public:
  static constexpr int kShortData = kPlyBinaryRead;
  static constexpr int kBadValue = kPlyBinaryRead;

  BinarySource(std::string_view data, bool bigEndian);

  int read(PlyType type, double& value);
  // Whether count items of type could still follow.
  bool holds(std::uint64_t count, PlyType type) const;
  // Whether count records of the element could still follow, counting lists as empty.
  bool holds(std::uint64_t count, const PlyElement& element) const;
  int skip(std::uint64_t count, PlyType type);

 private:
  const unsigned char* _cursor;
  const unsigned char* _end;
  bool _swap;
};

class AsciiSource {
 public:
  static constexpr int kShortData = kPlyAsciiEndOfFile;
  static constexpr int kBadValue = kPlyAsciiRead;

  explicit AsciiSource(std::string_view data);

  int read(PlyType type, double& value);
  // Each value takes at least one character.
  bool holds(std::uint64_t count, PlyType type) const;
  bool holds(std::uint64_t count, const PlyElement& element) const;
  int skip(std::uint64_t count, PlyType type);

 private:
  const char* _cursor;
  const char* _end;
};
