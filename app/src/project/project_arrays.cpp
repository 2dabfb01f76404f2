/*
 * Encodes float arrays for project files as zlib-compressed raw bytes written as base64, and
 * decodes them with strict checks. encodeFloats compresses and then base64-encodes. decodeFloats
 * first checks the object's shape through encodedCount and caps the count. It then base64-decodes,
 * inflates into a buffer one byte larger than expected, and refuses any value that is not finite.
 * The bytes are copied straight to and from memory, so the static_assert fixes the byte order.
 */
#include "project_arrays.h"

#include <zlib.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "project/project_parameters.h"

using nlohmann::json;

static_assert(std::endian::native == std::endian::little, "arrays are stored as the little-endian bytes in memory");

namespace {

// Far beyond any mesh the program loads; keeps a damaged count from asking for all memory.
constexpr std::size_t kMostValues = std::size_t(1) << 28;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string toBase64(const std::vector<unsigned char>& bytes) {
  std::string text;
  // Every 3 bytes become 4 characters, and a short last group is padded with '='; for 4 bytes the
  // reserve is (4+2)/3*4 = 8, filled by one full group and one group of a single byte, which gives
  // two characters and "==".
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t left = bytes.size() - at;
    // Missing bytes of a short last group count as zero; only the characters they feed are
    // replaced by '='.
    const std::uint32_t group = (std::uint32_t(bytes[at]) << 16) | (left > 1 ? std::uint32_t(bytes[at + 1]) << 8 : 0u) |
                                (left > 2 ? std::uint32_t(bytes[at + 2]) : 0u);
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    text += left > 2 ? kAlphabet[group & 63] : '=';
  }
  return text;
}

std::vector<unsigned char> fromBase64(const std::string& text, const std::string& where) {
  // Reverse lookup from character to 6-bit value; -1 marks any character outside the alphabet, '='
  // included.
  std::array<int, 256> value{};
  value.fill(-1);
  for (int i = 0; i < 64; ++i) {
    value[static_cast<unsigned char>(kAlphabet[i])] = i;
  }
  if (text.size() % 4 != 0) {
    throw ProjectError(where + ": the stored values are not base64 text");
  }
  std::vector<unsigned char> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t at = 0; at < text.size(); at += 4) {
    const bool last = at + 4 == text.size();
    // Only the last group may end in padding: "ab==" gives 2 and "abc=" gives 1; an '=' anywhere
    // else looks up -1 and is refused.
    const int padding = last ? (text[at + 3] == '=') + (text[at + 2] == '=' && text[at + 3] == '=') : 0;
    std::uint32_t group = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = i >= 4 - padding ? 0 : value[static_cast<unsigned char>(text[at + i])];
      if (digit < 0) {
        throw ProjectError(where + ": the stored values are not base64 text");
      }
      group = (group << 6) | static_cast<std::uint32_t>(digit);
    }
    bytes.push_back(static_cast<unsigned char>(group >> 16));
    // Two padding characters leave one byte, one leaves two, and none leaves three.
    if (padding < 2) {
      bytes.push_back(static_cast<unsigned char>(group >> 8));
    }
    if (padding < 1) {
      bytes.push_back(static_cast<unsigned char>(group));
    }
  }
  return bytes;
}

}  // namespace

json encodeFloats(std::span<const float> values) {
  const uLong size = static_cast<uLong>(values.size_bytes());
  std::vector<unsigned char> packed(compressBound(size));
  uLongf packedSize = static_cast<uLongf>(packed.size());
  // Only an impossible buffer size or memory exhaustion could fail here; both end the program anyway.
  if (compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(values.data()), size, Z_BEST_SPEED) !=
      Z_OK) {
    throw std::bad_alloc();
  }
  // compress2 writes the packed length back into packedSize, so the buffer is trimmed to it before
  // encoding.
  packed.resize(packedSize);
  return {{"count", values.size()}, {"zlib", toBase64(packed)}};
}

std::size_t encodedCount(const json& saved, const std::string& where) {
  // The object must hold exactly these two members; the parser stores a non-negative integer as
  // unsigned, so a negative or fractional count fails is_number_unsigned.
  if (!saved.is_object() || !saved.contains("count") || !saved["count"].is_number_unsigned() ||
      !saved.contains("zlib") || !saved["zlib"].is_string() || saved.size() != 2) {
    throw ProjectError(where + " is not {\"count\": N, \"zlib\": \"...\"}");
  }
  return saved["count"].get<std::size_t>();
}

std::vector<float> decodeFloats(const json& saved, const std::string& where) {
  const std::size_t count = encodedCount(saved, where);
  // Checked before any allocation, so count * sizeof(float) cannot overflow and a damaged count
  // cannot demand a huge buffer.
  if (count > kMostValues) {
    throw ProjectError(where + ": " + std::to_string(count) + " values are more than a project holds");
  }
  const std::vector<unsigned char> packed = fromBase64(saved["zlib"].get_ref<const std::string&>(), where);
  std::vector<float> values(count);
  uLongf size = static_cast<uLongf>(count * sizeof(float));
  // One byte of room more than the values need tells a stream that holds more of them.
  std::vector<unsigned char> bytes(size + 1);
  // Example: count 3 needs 12 bytes and gets a 13-byte buffer; a stream that would inflate past 13
  // makes uncompress fail, one of exactly 13 reports 13, and one of 11 reports 11, and all of
  // these are refused.
  uLongf inflated = size + 1;
  if (uncompress(bytes.data(), &inflated, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      inflated != size) {
    throw ProjectError(where + ": the stored values do not inflate to " + std::to_string(count) + " numbers");
  }
  if (size > 0) {
    std::memcpy(values.data(), bytes.data(), size);  // an empty vector's data may be null
  }
  // The check comes after the copy, so one bad value refuses the whole array rather than being
  // repaired.
  for (float v : values) {
    if (!std::isfinite(v)) {
      throw ProjectError(where + ": a stored value is not a finite number");
    }
  }
  return values;
}
