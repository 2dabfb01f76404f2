// Value sources over the data section of a PLY file: one for each binary byte order, one for ASCII.
// Both convert every scalar type to double and check each count against the bytes that are left,
// so nothing is read or allocated beyond what the file holds. Each record is read between
// beginRecord and endRecord: an ASCII record is one line, so a line with too few or too many values
// fails there instead of shifting every later value into the wrong field. After a failure, problem()
// says what was wrong and place() where.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ply_header.h"

class BinarySource {
 public:
  static constexpr int kShortData = kPlyBinaryRead;
  static constexpr int kBadValue = kPlyBinaryRead;

  BinarySource(std::string_view data, bool bigEndian);

  int beginRecord() { return kPlyOk; }
  int endRecord() { return kPlyOk; }
  int read(PlyType type, double& value);
  // Whether count items of type could still follow.
  bool holds(std::uint64_t count, PlyType type) const;
  // Whether count records of the element could still follow, counting lists as empty.
  bool holds(std::uint64_t count, const PlyElement& element) const;
  int skip(std::uint64_t count, PlyType type);
  // Bytes of data not read yet.
  std::size_t remaining() const { return static_cast<std::size_t>(_end - _cursor); }

  const std::string& problem() const { return _problem; }
  // Binary records have no lines: the place is given by element and record alone.
  std::string place() const { return {}; }

 private:
  const unsigned char* _cursor;
  const unsigned char* _end;
  bool _swap;
  std::string _problem;
};

class AsciiSource {
 public:
  static constexpr int kShortData = kPlyAsciiEndOfFile;
  static constexpr int kBadValue = kPlyAsciiRead;

  // firstLine: the number of the data's first line in the file, counting from 1.
  AsciiSource(std::string_view data, std::uint64_t firstLine);

  // Moves to the next line that holds anything (blank lines between records are passed over).
  int beginRecord();
  // Fails when the record's line holds more values than were read.
  int endRecord();
  // Reads the next value of the current line.
  int read(PlyType type, double& value);
  // Each value takes at least one character.
  bool holds(std::uint64_t count, PlyType type) const;
  bool holds(std::uint64_t count, const PlyElement& element) const;
  int skip(std::uint64_t count, PlyType type);
  // Bytes of data not read yet.
  std::size_t remaining() const { return static_cast<std::size_t>(_end - _cursor); }

  const std::string& problem() const { return _problem; }
  std::string place() const;

 private:
  const char* _cursor;
  const char* _lineEnd;
  const char* _end;
  std::uint64_t _line;
  std::string _problem;
};
