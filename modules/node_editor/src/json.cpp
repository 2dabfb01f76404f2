// Recursive-descent JSON reader. Strings keep \uXXXX escapes of the basic plane as UTF-8; the
// view state file holds only ASCII, so surrogate pairs are refused rather than decoded.
#include "json.h"

#include <charconv>
#include <cmath>

namespace norvale::node_editor::json {

namespace {

// Bounds recursion, so deeply nested input fails instead of using up the stack.
constexpr int kMaxDepth = 64;

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  // A value followed only by whitespace; any other trailing text makes the whole parse fail.
  std::optional<Value> document() {
    auto value = parseValue(0);
    skipSpace();
    if (!value || pos_ != text_.size()) {
      return std::nullopt;
    }
    return value;
  }

 private:
  void skipSpace() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
      ++pos_;
    }
  }

  // substr clamps at the end of the text, so a tail shorter than the word simply compares unequal.
  bool consume(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) {
      return false;
    }
    pos_ += word.size();
    return true;
  }

  // Dispatch is on the first character; anything unmatched goes to parseNumber, which refuses text
  // that does not start like a number.
  std::optional<Value> parseValue(int depth) {
    if (depth > kMaxDepth) {
      return std::nullopt;
    }
    skipSpace();
    if (pos_ >= text_.size()) {
      return std::nullopt;
    }
    switch (text_[pos_]) {
      case '{':
        return parseObject(depth);
      case '[':
        return parseArray(depth);
      case '"': {
        auto s = parseString();
        return s ? std::optional<Value>(Value{std::move(*s)}) : std::nullopt;
      }
      case 't':
        return consume("true") ? std::optional<Value>(Value{true}) : std::nullopt;
      case 'f':
        return consume("false") ? std::optional<Value>(Value{false}) : std::nullopt;
      case 'n':
        return consume("null") ? std::optional<Value>(Value{nullptr}) : std::nullopt;
      default:
        return parseNumber();
    }
  }

  // The sign and first digit are checked by hand, and from_chars reads from the start, sign
  // included. An out-of-range result such as 1e999 is refused through the error code or the
  // finiteness check.
  std::optional<Value> parseNumber() {
    // from_chars accepts "inf", "nan" and a leading '+', none of which is JSON.
    const std::size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') {
      ++pos_;
    }
    if (pos_ >= text_.size() || text_[pos_] < '0' || text_[pos_] > '9') {
      return std::nullopt;
    }
    double value = 0.0;
    auto [end, error] = std::from_chars(text_.data() + start, text_.data() + text_.size(), value);
    if (error != std::errc{} || !std::isfinite(value)) {
      return std::nullopt;
    }
    pos_ = static_cast<std::size_t>(end - text_.data());
    return Value{value};
  }

  std::optional<std::string> parseString() {
    ++pos_;  // opening quote
    std::string out;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') {
        return out;
      }
      if (static_cast<unsigned char>(c) < 0x20) {
        return std::nullopt;
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) {
        return std::nullopt;
      }
      const char e = text_[pos_++];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          unsigned code = 0;
          if (pos_ + 4 > text_.size()) {
            return std::nullopt;
          }
          auto [end, error] = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, code, 16);
          if (error != std::errc{} || end != text_.data() + pos_ + 4 || (code >= 0xD800 && code <= 0xDFFF)) {
            return std::nullopt;
          }
          pos_ += 4;
          if (code < 0x80) {
            out += static_cast<char>(code);
          } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
          } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
          }
          break;
        }
        default:
          return std::nullopt;
      }
    }
    return std::nullopt;
  }

  // Called on '['; items are read one level deeper. A trailing comma fails, because the ']' after
  // it reaches parseNumber.
  std::optional<Value> parseArray(int depth) {
    ++pos_;
    Array items;
    skipSpace();
    if (consume("]")) {
      return Value{std::move(items)};
    }
    while (true) {
      auto item = parseValue(depth + 1);
      if (!item) {
        return std::nullopt;
      }
      items.push_back(std::move(*item));
      skipSpace();
      if (consume("]")) {
        return Value{std::move(items)};
      }
      if (!consume(",")) {
        return std::nullopt;
      }
    }
  }

  // Called on '{'. When a key repeats, insert_or_assign keeps the last value.
  std::optional<Value> parseObject(int depth) {
    ++pos_;
    Object members;
    skipSpace();
    if (consume("}")) {
      return Value{std::move(members)};
    }
    while (true) {
      skipSpace();
      if (pos_ >= text_.size() || text_[pos_] != '"') {
        return std::nullopt;
      }
      auto key = parseString();
      skipSpace();
      if (!key || !consume(":")) {
        return std::nullopt;
      }
      auto value = parseValue(depth + 1);
      if (!value) {
        return std::nullopt;
      }
      members.insert_or_assign(std::move(*key), std::move(*value));
      skipSpace();
      if (consume("}")) {
        return Value{std::move(members)};
      }
      if (!consume(",")) {
        return std::nullopt;
      }
    }
  }

  // A view only: the text must outlive the parser, which parse ensures by using it within one
  // call.
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

// The map's transparent comparator looks the key up without building a std::string.
const Value* Value::member(std::string_view key) const {
  const Object* members = object();
  if (!members) {
    return nullptr;
  }
  auto it = members->find(key);
  return it == members->end() ? nullptr : &it->second;
}

// The parser is a temporary that lives only for this call, so the caller's text need only last
// that long.
std::optional<Value> parse(std::string_view text) {
  return Parser(text).document();
}

}  // namespace norvale::node_editor::json
