// Arrays in project files, stored exactly and small: the values' little-endian bytes, compressed
// with zlib and written as base64, as {"count": N, "zlib": "..."}.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

nlohmann::json encodeFloats(std::span<const float> values);

// The number of values an encoded array says it holds; throws ProjectError when `saved` is no
// encoded array. `where` names the array in messages.
std::size_t encodedCount(const nlohmann::json& saved, const std::string& where);

// The values, which must be exactly encodedCount of them; throws ProjectError for text that is not
// base64, bytes that do not inflate to exactly that many values, or a value that is not finite.
std::vector<float> decodeFloats(const nlohmann::json& saved, const std::string& where);
