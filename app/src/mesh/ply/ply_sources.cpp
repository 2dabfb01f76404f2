#include "ply_sources.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

template <class T>
T load(const unsigned char* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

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

BinarySource::BinarySource(std::string_view data, bool bigEndian)
    : _cursor(reinterpret_cast<const unsigned char*>(data.data())),
      _end(reinterpret_cast<const unsigned char*>(data.data()) + data.size()),
      _swap(bigEndian != (std::endian::native == std::endian::big)) {}

int BinarySource::read(PlyType type, double& value) {
  const std::size_t size = plyTypeSize(type);
  if (static_cast<std::size_t>(_end - _cursor) < size) {
    return kShortData;
  }
  unsigned char bytes[8];
  std::memcpy(bytes, _cursor, size);
  _cursor += size;
  if (_swap) {
    std::reverse(bytes, bytes + size);
  }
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

bool BinarySource::holds(std::uint64_t count, PlyType type) const {
  return count <= static_cast<std::uint64_t>(_end - _cursor) / plyTypeSize(type);
}

bool BinarySource::holds(std::uint64_t count, const PlyElement& element) const {
  std::uint64_t recordBytes = 0;
  for (const PlyProperty& property : element.properties) {
    recordBytes += plyTypeSize(property.isList ? property.countType : property.type);
  }
  return recordBytes == 0 || count <= static_cast<std::uint64_t>(_end - _cursor) / recordBytes;
}

int BinarySource::skip(std::uint64_t count, PlyType type) {
  if (!holds(count, type)) {
    return kShortData;
  }
  _cursor += count * plyTypeSize(type);
  return kPlyOk;
}

AsciiSource::AsciiSource(std::string_view data) : _cursor(data.data()), _end(data.data() + data.size()) {}

int AsciiSource::read(PlyType type, double& value) {
  while (_cursor != _end && isSpace(*_cursor)) {
    ++_cursor;
  }
  if (_cursor == _end) {
    return kShortData;
  }
  const char* tokenEnd = _cursor;
  while (tokenEnd != _end && !isSpace(*tokenEnd)) {
    ++tokenEnd;
  }
  const char* token = _cursor;
  _cursor = tokenEnd;
  if (plyTypeIsIntegral(type)) {
    std::int64_t integer = 0;
    const auto [end, error] = std::from_chars(token, tokenEnd, integer);
    if (error != std::errc() || end != tokenEnd || !integerInRange(type, integer)) {
      return kBadValue;
    }
    value = static_cast<double>(integer);
    return kPlyOk;
  }
  const auto [end, error] = std::from_chars(token, tokenEnd, value);
  if (error != std::errc() || end != tokenEnd) {
    return kBadValue;
  }
  return kPlyOk;
}

bool AsciiSource::holds(std::uint64_t count, PlyType) const {
  return count <= static_cast<std::uint64_t>(_end - _cursor);
}

bool AsciiSource::holds(std::uint64_t count, const PlyElement& element) const {
  const std::uint64_t recordBytes = element.properties.size();
  return recordBytes == 0 || count <= static_cast<std::uint64_t>(_end - _cursor) / recordBytes;
}

int AsciiSource::skip(std::uint64_t count, PlyType type) {
  if (!holds(count, type)) {
    return kShortData;
  }
  double ignored = 0.0;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (const int status = read(type, ignored); status != kPlyOk) {
      return status;
    }
  }
  return kPlyOk;
}
