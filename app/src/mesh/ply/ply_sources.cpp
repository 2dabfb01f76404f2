/*
 * Reads the values of a PLY data section one at a time from an in-memory buffer and turns each one
 * into a double. Binary values are read as fixed-size fields, with the bytes swapped when needed,
 * and ASCII values as whitespace-separated tokens. Both sources move a single cursor forward. The
 * ASCII source also keeps the end of the current line and a line counter, so that read stays
 * inside one record between beginRecord and endRecord. The holds checks compare a count the caller
 * wants against the bytes left. On failure, each method sets a problem text and returns its status
 * code.
 */
#include "ply_sources.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

// Copies sizeof(T) bytes into a T, so the bytes need no alignment for T. The caller has already
// put them in native order.
template <class T>
T load(const unsigned char* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}

// Tests the same six characters that count as space in the C locale, without depending on the
// current locale or on the sign of char.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// A token as a message may quote it: short, and with bytes that do not print replaced.
std::string quoted(const char* begin, const char* end) {
  // With kLongest at 24, a 30-byte token is cut to its first 24 bytes and closed with ...', while
  // a 10-byte token is quoted whole.
  constexpr std::ptrdiff_t kLongest = 24;
  std::string text(begin, std::min(end, begin + kLongest));
  for (char& c : text) {
    // Control bytes, and bytes 0x7f and above, become '?'. This includes every byte of a multibyte
    // UTF-8 sequence, so the message holds only printable ASCII.
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
      c = '?';
    }
  }
  return "'" + text + (end - begin > kLongest ? "...'" : "'");
}

// Checks a parsed int64 against the limits of the declared integer type: 300 fails UInt8, and -1
// fails every unsigned type. Float types reach default and give false.
bool integerInRange(PlyType type, std::int64_t v) {
  switch (type) {
    case PlyType::Int8:
      return v >= std::numeric_limits<std::int8_t>::min() && v <= std::numeric_limits<std::int8_t>::max();
    case PlyType::UInt8:
      return v >= 0 && v <= std::numeric_limits<std::uint8_t>::max();
    case PlyType::Int16:
      return v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max();
    case PlyType::UInt16:
      return v >= 0 && v <= std::numeric_limits<std::uint16_t>::max();
    case PlyType::Int32:
      return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
    case PlyType::UInt32:
      return v >= 0 && v <= std::numeric_limits<std::uint32_t>::max();
    default:
      return false;
  }
}

}  // namespace

// _swap is set when the file's byte order differs from the host's. A big-endian file on a
// little-endian host is swapped; a little-endian file there is not.
BinarySource::BinarySource(std::string_view data, bool bigEndian)
    : _cursor(reinterpret_cast<const unsigned char*>(data.data())),
      _end(reinterpret_cast<const unsigned char*>(data.data()) + data.size()),
      _swap(bigEndian != (std::endian::native == std::endian::big)) {}

int BinarySource::read(PlyType type, double& value) {
  const std::size_t size = plyTypeSize(type);
  // Checked before copying, so a truncated last value fails with kShortData instead of reading
  // past _end. The cursor does not move on this failure.
  if (static_cast<std::size_t>(_end - _cursor) < size) {
    _problem = "the data ends before this value";
    return kShortData;
  }
  // Eight bytes hold the widest type, Float64. Only the first size bytes are filled and reversed.
  unsigned char bytes[8];
  std::memcpy(bytes, _cursor, size);
  _cursor += size;
  if (_swap) {
    // The big-endian UInt32 bytes 00 00 01 00 become 00 01 00 00, which a little-endian host loads
    // as 256.
    std::reverse(bytes, bytes + size);
  }
  // Every integer type here fits exactly in a double, and Float32 widens exactly, so no value is
  // rounded.
  switch (type) {
    case PlyType::Int8:
      value = load<std::int8_t>(bytes);
      break;
    case PlyType::UInt8:
      value = load<std::uint8_t>(bytes);
      break;
    case PlyType::Int16:
      value = load<std::int16_t>(bytes);
      break;
    case PlyType::UInt16:
      value = load<std::uint16_t>(bytes);
      break;
    case PlyType::Int32:
      value = load<std::int32_t>(bytes);
      break;
    case PlyType::UInt32:
      value = load<std::uint32_t>(bytes);
      break;
    case PlyType::Float32:
      value = load<float>(bytes);
      break;
    case PlyType::Float64:
      value = load<double>(bytes);
      break;
  }
  return kPlyOk;
}

// Divides the bytes left by the item size instead of multiplying count by it, so a huge count from
// the header cannot overflow. With 10 bytes left and Int32, the limit is 2.
bool BinarySource::holds(std::uint64_t count, PlyType type) const {
  return count <= static_cast<std::uint64_t>(_end - _cursor) / plyTypeSize(type);
}

bool BinarySource::holds(std::uint64_t count, const PlyElement& element) const {
  // Adds one field per property, taking only the count field of a list, so the sum is the least
  // size a record can have.
  std::uint64_t recordBytes = 0;
  for (const PlyProperty& property : element.properties) {
    recordBytes += plyTypeSize(property.isList ? property.countType : property.type);
  }
  // An element with no properties takes no bytes, so any count passes, and the division by zero is
  // never reached.
  return recordBytes == 0 || count <= static_cast<std::uint64_t>(_end - _cursor) / recordBytes;
}

int BinarySource::skip(std::uint64_t count, PlyType type) {
  if (!holds(count, type)) {
    _problem = "the data ends inside this list";
    return kShortData;
  }
  // holds has proven that count times the size fits in the bytes left, so this product neither
  // overflows nor passes _end.
  _cursor += count * plyTypeSize(type);
  return kPlyOk;
}

// _lineEnd starts at the data's start, so a read before the first beginRecord finds an empty line
// and fails.
AsciiSource::AsciiSource(std::string_view data, std::uint64_t firstLine)
    : _cursor(data.data()), _lineEnd(data.data()), _end(data.data() + data.size()), _line(firstLine) {}

// Skips whitespace and counts each newline passed, so _line names the line the record starts on.
// It then sets _lineEnd at the next newline or at the data's end.
int AsciiSource::beginRecord() {
  while (_cursor != _end && isSpace(*_cursor)) {
    _line += *_cursor == '\n' ? 1 : 0;
    ++_cursor;
  }
  if (_cursor == _end) {
    _problem = "the file ends before this record";
    return kShortData;
  }
  // No value of this record is read past _lineEnd, so a short line cannot take values from the
  // next one.
  _lineEnd = std::find(_cursor, _end, '\n');
  return kPlyOk;
}

int AsciiSource::endRecord() {
  // Only trailing whitespace, such as a '\r', may remain. The cursor stops on the newline, which
  // the next beginRecord passes and counts.
  while (_cursor != _lineEnd && isSpace(*_cursor)) {
    ++_cursor;
  }
  if (_cursor != _lineEnd) {
    _problem = "the line holds more values than the element has properties";
    return kBadValue;
  }
  return kPlyOk;
}

// Takes the next whitespace-delimited token of the current line and moves the cursor past it
// before parsing, even if the parse then fails.
int AsciiSource::read(PlyType type, double& value) {
  while (_cursor != _lineEnd && isSpace(*_cursor)) {
    ++_cursor;
  }
  if (_cursor == _lineEnd) {
    // The last line cut short is a truncated file; any other short line is a malformed record.
    _problem = _lineEnd == _end ? "the file ends before this value" : "the line ends before this value";
    return _lineEnd == _end ? kShortData : kBadValue;
  }
  const char* tokenEnd = _cursor;
  while (tokenEnd != _lineEnd && !isSpace(*tokenEnd)) {
    ++tokenEnd;
  }
  const char* token = _cursor;
  _cursor = tokenEnd;
  // Integral types parse as int64, so text such as 2.5 or 1e3 for an integer property fails the
  // end check. from_chars takes no leading '+', so '+5' fails too.
  if (plyTypeIsIntegral(type)) {
    std::int64_t integer = 0;
    const auto [end, error] = std::from_chars(token, tokenEnd, integer);
    if (error != std::errc() || end != tokenEnd || !integerInRange(type, integer)) {
      _problem = quoted(token, tokenEnd) + " is not an integer of the property's type";
      return kBadValue;
    }
    // After the range check the integer is at most a uint32, which a double holds exactly.
    value = static_cast<double>(integer);
    return kPlyOk;
  }
  // Parses in the C locale's format, and also takes inf and nan spellings. A token with trailing
  // text, such as 1.0f, fails the end check, and an out-of-range value fails through error.
  const auto [end, error] = std::from_chars(token, tokenEnd, value);
  if (error != std::errc() || end != tokenEnd) {
    _problem = quoted(token, tokenEnd) + " is not a number";
    return kBadValue;
  }
  return kPlyOk;
}

bool AsciiSource::holds(std::uint64_t count, PlyType) const {
  // With 100 bytes left, a list that claims 1000 entries fails at once instead of after reading to
  // the end.
  return count <= static_cast<std::uint64_t>(_end - _cursor);
}

bool AsciiSource::holds(std::uint64_t count, const PlyElement& element) const {
  // Each property, scalar or list count, takes at least one character, so the number of properties
  // stands for a record's least size.
  const std::uint64_t recordBytes = element.properties.size();
  return recordBytes == 0 || count <= static_cast<std::uint64_t>(_end - _cursor) / recordBytes;
}

int AsciiSource::skip(std::uint64_t count, PlyType type) {
  if (!holds(count, type)) {
    _problem = "the file ends inside this list";
    return kShortData;
  }
  // Skipped values are still parsed, so a bad token inside a skipped list fails just as it would
  // when read.
  double ignored = 0.0;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (const int status = read(type, ignored); status != kPlyOk) {
      return status;
    }
  }
  return kPlyOk;
}

// _line is the line of the current record as beginRecord left it, counting on from firstLine.
std::string AsciiSource::place() const {
  return "line " + std::to_string(_line);
}
