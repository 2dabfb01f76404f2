// The header of a PLY file: encoding, elements and their properties, and where the data starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mesh/ply.h"

enum class PlyType { Int8, UInt8, Int16, UInt16, Int32, UInt32, Float32, Float64 };

// Both the classic names ("uchar") and the sized aliases ("uint8").
std::optional<PlyType> plyTypeFromName(std::string_view name);
std::size_t plyTypeSize(PlyType type);
bool plyTypeIsIntegral(PlyType type);

struct PlyProperty {
  std::string name;
  PlyType type = PlyType::Float32;  // item type for a list
  bool isList = false;
  PlyType countType = PlyType::UInt8;
};

struct PlyElement {
  std::string name;
  std::uint64_t count = 0;
  std::vector<PlyProperty> properties;

  // Index of the first property of that name, or -1.
  int find(std::string_view propertyName) const;
};

struct PlyHeader {
  PlyEncoding encoding = PlyEncoding::Ascii;
  std::vector<PlyElement> elements;
  std::size_t dataOffset = 0;  // first byte after the end_header line
  // Lines whose first word is no PLY keyword (free text some exporters write after "format"), as
  // "line <number>: <text>" counting from 1; they are skipped.
  std::vector<std::string> skippedLines;
  // After a failure: where and what, such as "line 4: element vertex six".
  std::string failure;
  // Lines up to and including end_header, so that data lines can be numbered as in the file.
  std::uint64_t lineCount = 0;

  const PlyElement* find(std::string_view elementName) const;
};

// Parses the header at the start of bytes; returns a status code. A line that starts with no keyword is
// recorded in skippedLines and passed over; a keyword line that is malformed is an error.
int parsePlyHeader(std::string_view bytes, PlyHeader& header);
