// A small JSON reader and the value tree it produces, enough for the editor's view state file.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace norvale::node_editor::json {

struct Value;
using Array = std::vector<Value>;
using Object = std::map<std::string, Value, std::less<>>;

struct Value {
  std::variant<std::nullptr_t, bool, double, std::string, Array, Object> data;

  const Object* object() const { return std::get_if<Object>(&data); }
  const Array* array() const { return std::get_if<Array>(&data); }
  const double* number() const { return std::get_if<double>(&data); }
  const Value* member(std::string_view key) const;  // null when not an object or the key is absent
};

// The value of a complete JSON text, or nothing when the text is not JSON (trailing characters,
// nesting deeper than 64, bad escapes and unterminated strings included).
std::optional<Value> parse(std::string_view text);

}  // namespace norvale::node_editor::json
