/*
 * Checks a JSON text in one pass by recursive descent, without building its values. The methods
 * share one cursor, at_, which moves forward over what has been accepted, and error_, which holds
 * the reason for a failure. Document demands an object, Value picks a method by the first
 * character, and Container calls Value again for each member. Only field names are kept for a
 * while, to find duplicates within one object. IsObject makes a new checker for each text.
 */
#include "server/http/JsonCheck.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <deque>
#include <vector>

namespace jsoncheck {

namespace {

// Serves one text only, since the cursor and the error are not reset. It holds a view, so the text
// must outlive it.
class Checker {
 public:
  Checker(std::string_view text, int maxDepth) : text_(text), maxDepth_(maxDepth) {}

  bool Document() {
    // Tested first, so the caller gets this exact reason and not the general one about a missing
    // object.
    if (text_.starts_with("\xEF\xBB\xBF")) return Fail("a byte-order mark before the JSON");
    SkipSpace();
    if (Peek() != '{') return Fail("body must be a JSON object");
    // Container adds one before it compares, so the outermost object has depth 1: with a limit of
    // 1, {"a":1} passes and {"a":[]} is refused.
    if (!Value(0)) return false;
    SkipSpace();
    return at_ == text_.size() || Fail("text after the JSON object");
  }
  const std::string& error() const { return error_; }

 private:
  // Gives a zero byte at the end, so callers need no bounds check. A real zero byte in the text
  // looks the same, which does no harm: no token starts with one, so both are refused.
  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  // Keeps the first reason given and returns false, so a caller can report and leave in one
  // statement.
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
  // At the end of the text substr gives a shorter piece, which cannot equal the word, so "tru"
  // fails without reading past the end.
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
        return String(nullptr);
      case 't':
        return Literal("true");
      case 'f':
        return Literal("false");
      case 'n':
        return Literal("null");
      default:
        // Also takes any character that starts no value, and the end of the text; Number then
        // fails for want of a digit.
        return Number();
    }
  }
  bool Container(int depth) {
    // Checked before going deeper, so the limit also bounds the recursion and with it the stack
    // used.
    if (depth > maxDepth_) return Fail("body nests too deep");
    bool object = text_[at_] == '{';
    char close = object ? '}' : ']';
    ++at_;
    SkipSpace();
    // The only place where an empty container is accepted. After a comma the loop demands another
    // member, so [1,] and {"a":1,} are refused.
    if (Peek() == close) {
      ++at_;
      return true;
    }
    // Views into text_ or decodedNames_; this stays empty for an array.
    std::vector<std::string_view> names;
    for (;;) {
      if (object) {
        SkipSpace();
        if (Peek() != '"') return Fail("body is not valid JSON");
        size_t start = at_ + 1;
        std::string decoded;
        if (!String(&decoded)) return false;
        // A name without escapes is its own text; one with escapes is kept decoded.
        std::string_view raw = text_.substr(start, at_ - 1 - start);
        if (raw.size() == decoded.size()) {
          names.push_back(raw);
        } else {
          // The deque does not move its elements when it grows at the end, so views of earlier
          // names stay valid while nested objects add theirs. A vector could move its strings and
          // leave the views dangling.
          names.push_back(decodedNames_.emplace_back(std::move(decoded)));
        }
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
        break;
      }
      return Fail("body is not valid JSON");
    }
    // A field named twice would be read back as only one of its values.
    std::sort(names.begin(), names.end());
    if (std::adjacent_find(names.begin(), names.end()) != names.end()) {
      return Fail("a field named twice in one object");
    }
    return true;
  }
  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  // The code unit of a "\uXXXX" escape at at_, or -1.
  int Escape() const {
    // The escape takes six characters, so at_ + 5, its last hex digit, must lie within the text.
    if (at_ + 5 >= text_.size() || text_[at_] != '\\' || text_[at_ + 1] != 'u') return -1;
    int unit = 0;
    for (size_t i = 2; i < 6; ++i) {
      int digit = HexValue(text_[at_ + i]);
      if (digit < 0) return -1;
      unit = unit * 16 + digit;
    }
    return unit;
  }
  // Writes one code point as one to four bytes: 0xE9 becomes 0xC3 0xA9. String rejects lone
  // surrogates before calling this, so none reaches it.
  static void AppendUtf8(std::string* out, uint32_t code) {
    if (code < 0x80) {
      out->push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out->push_back(static_cast<char>(0xC0 | (code >> 6)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out->push_back(static_cast<char>(0xE0 | (code >> 12)));
      out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out->push_back(static_cast<char>(0xF0 | (code >> 18)));
      out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  // A string at at_; its decoded text goes to decoded when given (for field names).
  bool String(std::string* decoded) {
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
          int unit = Escape();
          if (unit < 0) return Fail("bad escape in a JSON string");
          at_ += 6;
          uint32_t code = static_cast<uint32_t>(unit);
          // A low half may only follow a high one, and the branch below consumes it there, so
          // meeting one here means it stands alone.
          if (unit >= 0xDC00 && unit <= 0xDFFF) return Fail("a lone surrogate in a JSON string");
          if (unit >= 0xD800 && unit <= 0xDBFF) {
            int low = Escape();
            if (low < 0xDC00 || low > 0xDFFF) return Fail("a lone surrogate in a JSON string");
            at_ += 6;
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<uint32_t>(low) - 0xDC00);
          }
          if (decoded) AppendUtf8(decoded, code);
          continue;
        }
        static constexpr std::string_view kEscapes = "\"\\/bfnrt";
        static constexpr std::string_view kMeanings = "\"\\/\b\f\n\r\t";
        // The two strings run in parallel: 'n' is at index 5 in kEscapes, and index 5 of kMeanings
        // is the newline. Keep their order the same when changing either. A backslash at the very
        // end of the text gives '\0' and fails.
        size_t which = kEscapes.find(e);
        if (which == std::string_view::npos || e == '\0') {
          return Fail("bad escape in a JSON string");
        }
        if (decoded) decoded->push_back(kMeanings[which]);
        at_ += 2;
        continue;
      }
      if (c < 0x80) {
        if (decoded) decoded->push_back(static_cast<char>(c));
        ++at_;
        continue;
      }
      // A UTF-8 sequence: its length, then continuation bytes, no overlong or surrogate forms.
      int length = (c >= 0xC2 && c <= 0xDF)   ? 2
                   : (c >= 0xE0 && c <= 0xEF) ? 3
                   : (c >= 0xF0 && c <= 0xF4) ? 4
                                              : 0;
      // Length 0 covers stray continuation bytes, 0xC0 and 0xC1, and everything above 0xF4. The
      // length test must come before the second byte is read.
      if (length == 0 || at_ + static_cast<size_t>(length) > text_.size()) {
        return Fail("invalid UTF-8 in a JSON string");
      }
      auto b1 = static_cast<unsigned char>(text_[at_ + 1]);
      // The second byte has a narrower range after four lead bytes: after 0xE0 and 0xF0 a low one
      // would be an overlong form, after 0xED a high one would encode a surrogate, and after 0xF4
      // a high one would pass 0x10FFFF.
      if ((c == 0xE0 && b1 < 0xA0) || (c == 0xED && b1 > 0x9F) || (c == 0xF0 && b1 < 0x90) ||
          (c == 0xF4 && b1 > 0x8F)) {
        return Fail("invalid UTF-8 in a JSON string");
      }
      for (int i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text_[at_ + static_cast<size_t>(i)]) & 0xC0) != 0x80) {
          return Fail("invalid UTF-8 in a JSON string");
        }
      }
      if (decoded) decoded->append(text_.substr(at_, static_cast<size_t>(length)));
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
    size_t start = at_;
    if (Peek() == '-') ++at_;
    size_t integerStart = at_;
    // A leading zero stands alone. In 012 the cursor stops before the 1, and Container refuses it
    // because neither a comma nor the closing bracket follows.
    if (Peek() == '0') {
      ++at_;
    } else if (!Digits()) {
      return Fail("body is not valid JSON");
    }
    size_t integerEnd = at_;
    bool whole = true;
    if (Peek() == '.') {
      whole = false;
      ++at_;
      if (!Digits()) return Fail("body is not valid JSON");
    }
    size_t fractionEnd = at_;
    int64_t exponent = 0;
    if (Peek() == 'e' || Peek() == 'E') {
      whole = false;
      ++at_;
      bool negative = Peek() == '-';
      if (Peek() == '+' || Peek() == '-') ++at_;
      size_t exponentStart = at_;
      if (!Digits()) return Fail("body is not valid JSON");
      for (size_t i = exponentStart; i < at_; ++i) {
        // Capped at a million, so a long run of exponent digits cannot overflow.
        exponent = std::min<int64_t>(exponent * 10 + (text_[i] - '0'), 1'000'000);
      }
      if (negative) exponent = -exponent;
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + at_;
    if (whole) {
      int64_t value = 0;
      // The grammar is already checked, so the only failure left is the range: 9223372036854775807
      // passes and 9223372036854775808 does not.
      if (std::from_chars(first, last, value).ec != std::errc()) {
        return Fail("a whole number beyond 64 bits");
      }
      return true;
    }
    double value = 0;
    if (std::from_chars(first, last, value).ec == std::errc::result_out_of_range) {
      // Too small to tell from zero reads back as zero, as everywhere; too large to hold is
      // refused. The number's size is where its first significant digit stands.
      int64_t magnitude = 0;
      // Out of range means either too large or too small, so the sign of the decimal magnitude
      // tells them apart. For 1e400 the first digit gives 1, and 1 + 400 > 0 is refused. For
      // 0.001e-400 it gives -2, and -2 - 400 is negative, so the number passes as zero.
      size_t firstDigit = text_.find_first_not_of("0.", integerStart);
      if (firstDigit < integerEnd) {
        magnitude = static_cast<int64_t>(integerEnd - firstDigit);
      } else if (firstDigit < fractionEnd) {
        magnitude = -static_cast<int64_t>(firstDigit - integerEnd - 1);
      }
      if (magnitude + exponent > 0) return Fail("a number beyond the floating range");
    }
    return true;
  }

  std::string_view text_;
  std::deque<std::string> decodedNames_;  // names with escapes, decoded (stable addresses)
  int maxDepth_;
  size_t at_ = 0;
  std::string error_;
};

}  // namespace

// Sets error only on failure, and only when the caller gave one.
bool IsObject(std::string_view text, int maxDepth, std::string* error) {
  Checker checker(text, maxDepth);
  if (checker.Document()) return true;
  if (error) *error = checker.error();
  return false;
}

}  // namespace jsoncheck
