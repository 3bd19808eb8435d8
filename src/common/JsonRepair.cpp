#include "common/JsonRepair.h"

#include <charconv>
#include <cstdint>
#include <system_error>

#include "common/Utf8.h"

namespace jsonrepair {

namespace {

constexpr std::string_view kReplacement = "\\ufffd";

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The value of the four hex digits of a "\uXXXX" escape at text[at], or -1 when it is not one.
int EscapedUnit(std::string_view text, size_t at) {
  if (text.size() - at < 6 || text[at] != '\\' || text[at + 1] != 'u') return -1;
  int unit = 0;
  for (size_t i = at + 2; i < at + 6; ++i) {
    if (!IsHex(text[i])) return -1;
    unit = unit * 16 + (text[i] <= '9' ? text[i] - '0' : (text[i] | 0x20) - 'a' + 10);
  }
  return unit;
}

bool IsNumberCharacter(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// True when a number token is too large for a floating number (it would read as infinite).
// Tokens too small to tell from zero read as zero and are left alone.
bool Overflows(std::string_view token) {
  double value = 0.0;
  auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (error != std::errc::result_out_of_range) return false;
  // Out of range either way: the decimal exponent of the first significant digit says which.
  long long exponent = 0;
  size_t e = token.find_first_of("eE");
  if (e != std::string_view::npos) {
    std::string_view digits = token.substr(e + 1);
    bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
      digits.remove_prefix(1);
    for (char c : digits) {
      if (c < '0' || c > '9') break;
      exponent = exponent > 100000 ? exponent : exponent * 10 + (c - '0');
    }
    if (negative) exponent = -exponent;
  }
  std::string_view mantissa = token.substr(0, e);
  size_t first = mantissa.find_first_of("123456789");
  size_t point = mantissa.find('.');
  if (point == std::string_view::npos) point = mantissa.size();
  if (first == std::string_view::npos) return false;
  long long position = first < point ? static_cast<long long>(point - first - 1)
                                     : -static_cast<long long>(first - point);
  return exponent + position > 0;
}

class Mender {
 public:
  explicit Mender(std::string_view text) : text_(text) {}

  std::optional<std::string> Run(int* repaired) {
    size_t at = 0;
    while (at < text_.size()) {
      char c = text_[at];
      if (c == '"') {
        at = String(at);
      } else if (c == '-' || (c >= '0' && c <= '9')) {
        at = Number(at);
      } else {
        ++at;
      }
    }
    if (repaired) *repaired = repaired_;
    if (repaired_ == 0) return std::nullopt;
    out_.append(text_.substr(copied_));
    return std::move(out_);
  }

 private:
  // Replaces text_[from, to) with the given text in the output.
  void Replace(size_t from, size_t to, std::string_view with) {
    out_.append(text_.substr(copied_, from - copied_));
    out_.append(with);
    copied_ = to;
  }

  // Mends one string starting at its opening quote; returns where the scan goes on.
  size_t String(size_t at) {
    bool mended = false;
    ++at;
    while (at < text_.size()) {
      unsigned char c = static_cast<unsigned char>(text_[at]);
      if (c == '"') {
        ++at;
        break;
      }
      if (c == '\\') {
        if (at + 1 >= text_.size()) return text_.size();
        char next = text_[at + 1];
        if (next == 'u') {
          int unit = EscapedUnit(text_, at);
          if (unit >= 0xD800 && unit <= 0xDBFF) {
            int low = EscapedUnit(text_, at + 6);
            if (low >= 0xDC00 && low <= 0xDFFF) {
              at += 12;
              continue;
            }
          }
          if (unit >= 0 && (unit < 0xD800 || unit > 0xDFFF)) {
            at += 6;
            continue;
          }
          // A lone surrogate or a broken escape: the escape goes, its hex digits with it.
          size_t end = at + 2;
          while (end < text_.size() && end < at + 6 && IsHex(text_[end])) ++end;
          Replace(at, end, kReplacement);
          mended = true;
          at = end;
          continue;
        }
        if (std::string_view("\"\\/bfnrt").find(next) != std::string_view::npos) {
          at += 2;
          continue;
        }
        Replace(at, at + 1, kReplacement);  // the escape character goes; what follows stays
        mended = true;
        ++at;
        continue;
      }
      if (c < 0x20) {
        Replace(at, at + 1, kReplacement);
        mended = true;
        ++at;
        continue;
      }
      if (c < 0x80) {
        ++at;
        continue;
      }
      size_t length = utf8::CharacterAt(text_, at);
      if (length == 0) {
        Replace(at, at + 1, kReplacement);
        mended = true;
        ++at;
        continue;
      }
      at += length;
    }
    if (mended) ++repaired_;
    return at;
  }

  size_t Number(size_t at) {
    size_t end = at;
    while (end < text_.size() && IsNumberCharacter(text_[end])) ++end;
    if (Overflows(text_.substr(at, end - at))) {
      Replace(at, end, "null");
      ++repaired_;
    }
    return end;
  }

  std::string_view text_;
  std::string out_;
  size_t copied_ = 0;
  int repaired_ = 0;
};

}  // namespace

std::optional<std::string> Mend(std::string_view text, int* repaired) {
  return Mender(text).Run(repaired);
}

}  // namespace jsonrepair
