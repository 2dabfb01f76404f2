/*
 * Parses the text header of a PLY file line by line into a PlyHeader: the encoding, each element
 * with its count and properties, and the byte offset where the data starts. Words are split on
 * spaces and tabs, a trailing carriage return is dropped, and blank, comment and obj_info lines
 * are passed over. A line with an unknown first word is recorded and skipped rather than refused.
 * Properties attach to the most recent element, parsing stops at end_header, and header.failure
 * names the line of any error.
 */
#include "ply_header.h"

#include <array>
#include <charconv>

namespace {

// Splits on runs of spaces and tabs only, so no word is empty. Example: "element  vertex\t8" gives
// element, vertex and 8; other whitespace stays inside words.
std::vector<std::string_view> splitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
      ++i;
    }
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
      ++i;
    }
    if (i > start) {
      words.push_back(line.substr(start, i - start));
    }
  }
  return words;
}

// Exact, case-sensitive names; anything else gives no value.
std::optional<PlyEncoding> encodingFromName(std::string_view name) {
  if (name == "ascii") {
    return PlyEncoding::Ascii;
  }
  if (name == "binary_little_endian") {
    return PlyEncoding::BinaryLittleEndian;
  }
  if (name == "binary_big_endian") {
    return PlyEncoding::BinaryBigEndian;
  }
  return std::nullopt;
}

// Expects exactly "format <encoding> <version>" with version "1.0" or "1"; anything else is
// kPlyFormatCommand.
int parseFormat(const std::vector<std::string_view>& words, PlyHeader& header) {
  if (words.size() != 3) {
    return kPlyFormatCommand;
  }
  const std::optional<PlyEncoding> encoding = encodingFromName(words[1]);
  if (!encoding || (words[2] != "1.0" && words[2] != "1")) {
    return kPlyFormatCommand;
  }
  header.encoding = *encoding;
  return kPlyOk;
}

// The count must be unsigned decimal digits that fit in 64 bits: from_chars refuses a sign and
// overflow, and "8.0" fails the end check. Example: "element vertex six" is refused. Repeated
// element names are kept, and find returns the first.
int parseElement(const std::vector<std::string_view>& words, PlyHeader& header) {
  if (words.size() != 3) {
    return kPlyElementCommand;
  }
  std::uint64_t count = 0;
  const std::string_view digits = words[2];
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  if (error != std::errc() || end != digits.data() + digits.size()) {
    return kPlyElementCommand;
  }
  header.elements.push_back(PlyElement{std::string(words[1]), count, {}});
  return kPlyOk;
}

// A property before any element line is an error. The list form takes five words with an integral
// count type, the scalar form three; any other word count is refused.
int parseProperty(const std::vector<std::string_view>& words, PlyHeader& header) {
  if (header.elements.empty()) {
    return kPlyPropertyCommand;
  }
  PlyProperty property;
  if (words.size() == 5 && words[1] == "list") {
    const std::optional<PlyType> countType = plyTypeFromName(words[2]);
    const std::optional<PlyType> itemType = plyTypeFromName(words[3]);
    if (!countType || !itemType || !plyTypeIsIntegral(*countType)) {
      return kPlyPropertyCommand;
    }
    property = PlyProperty{std::string(words[4]), *itemType, true, *countType};
  } else if (words.size() == 3) {
    const std::optional<PlyType> type = plyTypeFromName(words[1]);
    if (!type) {
      return kPlyPropertyCommand;
    }
    property = PlyProperty{std::string(words[2]), *type, false, PlyType::UInt8};
  } else {
    return kPlyPropertyCommand;
  }
  header.elements.back().properties.push_back(std::move(property));
  return kPlyOk;
}

}  // namespace

// Linear, case-sensitive search over the 16 names.
std::optional<PlyType> plyTypeFromName(std::string_view name) {
  struct Entry {
    std::string_view name;
    PlyType type;
  };
  static constexpr std::array<Entry, 16> kTypes = {{
      {"char", PlyType::Int8},
      {"int8", PlyType::Int8},
      {"uchar", PlyType::UInt8},
      {"uint8", PlyType::UInt8},
      {"short", PlyType::Int16},
      {"int16", PlyType::Int16},
      {"ushort", PlyType::UInt16},
      {"uint16", PlyType::UInt16},
      {"int", PlyType::Int32},
      {"int32", PlyType::Int32},
      {"uint", PlyType::UInt32},
      {"uint32", PlyType::UInt32},
      {"float", PlyType::Float32},
      {"float32", PlyType::Float32},
      {"double", PlyType::Float64},
      {"float64", PlyType::Float64},
  }};
  for (const Entry& entry : kTypes) {
    if (entry.name == name) {
      return entry.type;
    }
  }
  return std::nullopt;
}

// Byte width of one value; 0 comes only from a value outside the enum.
std::size_t plyTypeSize(PlyType type) {
  switch (type) {
    case PlyType::Int8:
    case PlyType::UInt8:
      return 1;
    case PlyType::Int16:
    case PlyType::UInt16:
      return 2;
    case PlyType::Int32:
    case PlyType::UInt32:
    case PlyType::Float32:
      return 4;
    case PlyType::Float64:
      return 8;
  }
  return 0;
}

bool plyTypeIsIntegral(PlyType type) {
  return type != PlyType::Float32 && type != PlyType::Float64;
}

int PlyElement::find(std::string_view propertyName) const {
  for (std::size_t i = 0; i < properties.size(); ++i) {
    if (properties[i].name == propertyName) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

const PlyElement* PlyHeader::find(std::string_view elementName) const {
  for (const PlyElement& element : elements) {
    if (element.name == elementName) {
      return &element;
    }
  }
  return nullptr;
}

// Each pass of the loop takes one line; the loop ends only through a return.
int parsePlyHeader(std::string_view bytes, PlyHeader& header) {
  header = PlyHeader{};
  bool sawFormat = false;
  std::size_t lineStart = 0;
  for (int lineNumber = 0;; ++lineNumber) {
    // Running out of bytes means an empty file on the first line and an unclosed header later.
    if (lineStart >= bytes.size()) {
      header.failure = lineNumber == 0 ? "the file is empty" : "the header has no end_header line";
      return lineNumber == 0 ? kPlyInvalidFile : kPlyHeaderLine;
    }
    std::size_t lineEnd = bytes.find('\n', lineStart);
    // next points past the newline, or to the end when the last line has none.
    const std::size_t next = lineEnd == std::string_view::npos ? bytes.size() : lineEnd + 1;
    if (lineEnd == std::string_view::npos) {
      lineEnd = bytes.size();
    }
    std::string_view line = bytes.substr(lineStart, lineEnd - lineStart);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lineStart = next;
    const std::string where = "line " + std::to_string(lineNumber + 1) + ": ";

    const std::vector<std::string_view> words = splitWords(line);
    // The first line must be the single word "ply"; the carriage return is already gone, so CRLF
    // files pass.
    if (lineNumber == 0) {
      if (words.size() != 1 || words[0] != "ply") {
        header.failure = "the first line is not \"ply\"";
        return kPlyInvalidFile;
      }
      continue;
    }
    if (words.empty() || words[0] == "comment" || words[0] == "obj_info") {
      continue;
    }
    int status = kPlyOk;
    if (words[0] == "format") {
      // A second format line fails even when well formed; sawFormat is set either way.
      status = sawFormat ? kPlyFormatCommand : parseFormat(words, header);
      sawFormat = true;
    } else if (words[0] == "element") {
      status = parseElement(words, header);
    } else if (words[0] == "property") {
      status = parseProperty(words, header);
    } else if (words[0] == "end_header") {
      if (words.size() != 1) {
        header.failure = where + "end_header followed by more words";
        return kPlyHeaderLine;
      }
      // dataOffset is the byte after end_header's newline, or the end of the bytes when it has
      // none, so the body may be empty.
      header.dataOffset = next;
      header.lineCount = static_cast<std::uint64_t>(lineNumber) + 1;
      // The format line is checked only here, so it may come after element lines.
      if (!sawFormat) {
        header.failure = "no format line before end_header";
        return kPlyInvalidFormat;
      }
      return kPlyOk;
    } else if (words[0] == "ply") {
      status = kPlyUnknownCommand;  // the magic word belongs on the first line only
    } else {
      // The line is recorded with its number and skipped, not refused.
      header.skippedLines.push_back(where + std::string(line));
    }
    if (status != kPlyOk) {
      // Quoting a line of a binary file that is not one would print noise: keep it short.
      header.failure = where + std::string(line.substr(0, 80));
      return status;
    }
  }
}
