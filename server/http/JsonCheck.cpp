#include "server/http/JsonCheck.h"

namespace jsoncheck {

namespace {

class Checker {
 public:
  Checker(std::string_view text, int maxDepth) : text_(text), maxDepth_(maxDepth) {}

  bool Document() {
    SkipSpace();
    if (Peek() != '{') return Fail("body must be a JSON object");
    if (!Value(0)) return false;
    SkipSpace();
    return at_ == text_.size() || Fail("text after the JSON object");
  }
  const std::string& error() const { return error_; }

 private:
  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  bool Fail(const char* why) {
    if (error_.empty()) error_ = why;
    return false;
  }
  void SkipSpace() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }
  bool Literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return Fail("body is not valid JSON");
    at_ += word.size();
    return true;
  }
  bool Value(int depth) {
    SkipSpace();
    switch (Peek()) {
      case '{':
      case '[':
        return Container(depth + 1);
      case '"':
        return String();
      case 't':
        return Literal("true");
      case 'f':
        return Literal("false");
      case 'n':
        return Literal("null");
      default:
        return Number();
    }
  }
  bool Container(int depth) {
    if (depth > maxDepth_) return Fail("body nests too deep");
    bool object = text_[at_] == '{';
    char close = object ? '}' : ']';
    ++at_;
    SkipSpace();
    if (Peek() == close) {
      ++at_;
      return true;
    }
    for (;;) {
      if (object) {
        SkipSpace();
        if (Peek() != '"' || !String()) return Fail("body is not valid JSON");
        SkipSpace();
        if (Peek() != ':') return Fail("body is not valid JSON");
        ++at_;
      }
      if (!Value(depth)) return false;
      SkipSpace();
      if (Peek() == ',') {
        ++at_;
        continue;
      }
      if (Peek() == close) {
        ++at_;
        return true;
      }
      return Fail("body is not valid JSON");
    }
  }
  static bool Hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  }
  bool String() {
    ++at_;  // the opening quote
    while (at_ < text_.size()) {
      auto c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20) return Fail("control character in a JSON string");
      if (c == '\\') {
        char e = at_ + 1 < text_.size() ? text_[at_ + 1] : '\0';
        if (e == 'u') {
          if (at_ + 5 >= text_.size() || !Hex(text_[at_ + 2]) || !Hex(text_[at_ + 3]) ||
              !Hex(text_[at_ + 4]) || !Hex(text_[at_ + 5])) {
            return Fail("bad escape in a JSON string");
          }
          at_ += 6;
          continue;
        }
        if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos || e == '\0') {
          return Fail("bad escape in a JSON string");
        }
        at_ += 2;
        continue;
      }
      if (c < 0x80) {
        ++at_;
        continue;
      }
      // A UTF-8 sequence: its length, then continuation bytes, no overlong or surrogate forms.
      int length = (c >= 0xC2 && c <= 0xDF)   ? 2
                   : (c >= 0xE0 && c <= 0xEF) ? 3
                   : (c >= 0xF0 && c <= 0xF4) ? 4
                                              : 0;
      if (length == 0 || at_ + static_cast<size_t>(length) > text_.size()) {
        return Fail("invalid UTF-8 in a JSON string");
      }
      auto b1 = static_cast<unsigned char>(text_[at_ + 1]);
      if ((c == 0xE0 && b1 < 0xA0) || (c == 0xED && b1 > 0x9F) || (c == 0xF0 && b1 < 0x90) ||
          (c == 0xF4 && b1 > 0x8F)) {
        return Fail("invalid UTF-8 in a JSON string");
      }
      for (int i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text_[at_ + static_cast<size_t>(i)]) & 0xC0) != 0x80) {
          return Fail("invalid UTF-8 in a JSON string");
        }
      }
      at_ += static_cast<size_t>(length);
    }
    return Fail("unterminated JSON string");
  }
  bool Digits() {
    size_t start = at_;
    while (Peek() >= '0' && Peek() <= '9') ++at_;
    return at_ > start;
  }
  bool Number() {
    if (Peek() == '-') ++at_;
    if (Peek() == '0') {
      ++at_;
    } else if (!Digits()) {
      return Fail("body is not valid JSON");
    }
    if (Peek() == '.') {
      ++at_;
      if (!Digits()) return Fail("body is not valid JSON");
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++at_;
      if (Peek() == '+' || Peek() == '-') ++at_;
      if (!Digits()) return Fail("body is not valid JSON");
    }
    return true;
  }

  std::string_view text_;
  int maxDepth_;
  size_t at_ = 0;
  std::string error_;
};

}  // namespace

bool IsObject(std::string_view text, int maxDepth, std::string* error) {
  Checker checker(text, maxDepth);
  if (checker.Document()) return true;
  if (error) *error = checker.error();
  return false;
}

}  // namespace jsoncheck
