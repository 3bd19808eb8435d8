/*
 * Decodes a message front to back through one cursor, position_, and one sticky fault, error_. The
 * fixed-size reads and Text ask Need for their bytes before touching the buffer; Value, Args and
 * Props are built from those reads. After a fault Need refuses everything, so callers can read a
 * whole message and test ok() or Finished() once at the end.
 */
#include "protocol/WireReader.h"

#include <cmath>
#include <cstring>

#include "protocol/WireLimits.h"

namespace {

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF) without control
// characters, so a text can go into a log line or onto the screen as it is.
bool IsCleanText(const uint8_t* s, size_t n) {
  size_t i = 0;
  while (i < n) {
    uint8_t c = s[i];
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7F) return false;
      ++i;
      continue;
    }
    size_t extra;
    uint32_t code;
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    // i + extra is the index of the last continuation byte; a sequence cut off by the end is
    // refused before the loop can read past it.
    if (i + extra >= n) return false;
    for (size_t k = 1; k <= extra; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      code = (code << 6) | (s[i + k] & 0x3F);
    }
    // Indexed by extra, the smallest code that needs that many continuation bytes. C0 AF decodes
    // to 0x2F, below 0x80, so it is refused as overlong.
    static constexpr uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    if (code >= 0x80 && code < 0xA0) return false;  // C1 controls
    i += extra + 1;
  }
  return true;
}

}  // namespace

bool WireReader::Need(size_t count) {
  if (!ok()) return false;
  // position_ stays at or below size_, so the subtraction can't wrap, whereas position_ + count
  // could for a huge count.
  if (size_ - position_ < count) {
    error_ = "message ends early";
    return false;
  }
  return true;
}

void WireReader::Fail(const char* why) {
  // Keeps the first reason: later faults are usually consequences of it.
  if (ok()) error_ = why;
}

uint8_t WireReader::U8() {
  if (!Need(1)) return 0;
  return data_[position_++];
}

bool WireReader::Bool() {
  uint8_t value = U8();
  if (value > 1) Fail("boolean is neither 0 nor 1");
  return ok() && value == 1;
}

uint16_t WireReader::U16() {
  if (!Need(2)) return 0;
  uint16_t value = static_cast<uint16_t>(data_[position_] | (data_[position_ + 1] << 8));
  position_ += 2;
  return value;
}

uint32_t WireReader::U32() {
  if (!Need(4)) return 0;
  uint32_t value = 0;
  // Goes from the highest byte down, so 01 02 00 00 gives 0x0201 = 513 whatever the host's byte
  // order.
  for (int k = 3; k >= 0; --k) value = (value << 8) | data_[position_ + static_cast<size_t>(k)];
  position_ += 4;
  return value;
}

float WireReader::F32() {
  uint32_t bits = U32();
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  if (!std::isfinite(value)) {
    Fail("number is not finite");
    return 0.0f;
  }
  return ok() ? value : 0.0f;
}

std::string WireReader::Text(size_t maxBytes) {
  uint16_t length = U16();
  if (!ok()) return {};
  if (length > maxBytes) {
    Fail("text too long");
    return {};
  }
  if (!Need(length)) return {};
  const uint8_t* start = data_ + position_;
  // Checked before position_ moves, so after a refusal rest() still starts at the text's first
  // byte.
  if (!IsCleanText(start, length)) {
    Fail("text is not clean UTF-8");
    return {};
  }
  position_ += length;
  return std::string(reinterpret_cast<const char*>(start), length);
}

NetValue WireReader::Value() {
  // A failed U8 gives 0, which is no tag, so it falls to the default; Fail then keeps the earlier
  // reason.
  switch (U8()) {
    case WireTag::kFalse:
      return false;
    case WireTag::kTrue:
      return true;
    case WireTag::kByte:
      return U8();
    case WireTag::kInt:
      return I32();
    case WireTag::kFloat:
      return F32();
    case WireTag::kText:
      return Text(WireLimits::kMaxTextBytes);
    case WireTag::kPoint: {
      float x = F32();
      float y = F32();
      return Vec2{x, y};
    }
    default:
      Fail("unknown value type");
      return false;
  }
}

NetArgs WireReader::Args() {
  uint8_t count = U8();
  if (count > WireLimits::kMaxArgs) {
    Fail("too many arguments");
    return {};
  }
  NetArgs args;
  for (uint8_t i = 0; i < count && ok(); ++i) args.push_back(Value());
  // A fault midway discards the arguments already read, so no caller gets a partial list.
  if (!ok()) return {};
  return args;
}

NetProps WireReader::Props() {
  uint8_t count = U8();
  if (count > WireLimits::kMaxProps) {
    Fail("too many properties");
    return {};
  }
  NetProps props;
  for (uint8_t i = 0; i < count && ok(); ++i) {
    std::string key = Text(WireLimits::kMaxNameBytes);
    NetValue value = Value();
    if (ok() && key.empty()) Fail("empty property name");
    // emplace leaves the first entry in place and reports false for a repeated key, which makes
    // the whole message bad.
    if (ok() && !props.emplace(std::move(key), std::move(value)).second) {
      Fail("property given twice");
    }
  }
  if (!ok()) return {};
  return props;
}
