/*
 * Appends values to one byte vector in the layout WireReader expects, with Value, Args and Props
 * built on the smaller writes. Failure is sticky and doesn't stop later appends, so a failed
 * writer may hold a partial message: check ok() before using Take() or bytes().
 */
#include "protocol/WireWriter.h"

#include <cmath>
#include <cstring>

#include "protocol/WireLimits.h"

void WireWriter::U8(uint8_t value) {
  bytes_.push_back(value);
}

void WireWriter::U16(uint16_t value) {
  bytes_.push_back(static_cast<uint8_t>(value & 0xFF));
  bytes_.push_back(static_cast<uint8_t>(value >> 8));
}

void WireWriter::U32(uint32_t value) {
  // Lowest byte first: 513 becomes 01 02 00 00.
  for (int shift = 0; shift < 32; shift += 8)
    bytes_.push_back(static_cast<uint8_t>(value >> shift));
}

void WireWriter::F32(float value) {
  // The four bytes are still appended; only ok_ records that the message is unusable.
  if (!std::isfinite(value)) ok_ = false;
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  U32(bits);
}

void WireWriter::Text(std::string_view text, size_t maxBytes) {
  if (text.size() > maxBytes) {
    ok_ = false;
    return;
  }
  // The prefix counts bytes, not characters, and has 16 bits, so maxBytes must stay within 65535.
  // "eu" becomes 02 00 65 75.
  U16(static_cast<uint16_t>(text.size()));
  Raw(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void WireWriter::Value(const NetValue& value) {
  // std::visit needs a callable for each alternative of NetValue, so a new alternative needs an
  // overload here, and a tag and case in WireReader::Value.
  struct Visitor {
    WireWriter& w;
    void operator()(bool v) const { w.U8(v ? WireTag::kTrue : WireTag::kFalse); }
    void operator()(uint8_t v) const {
      w.U8(WireTag::kByte);
      w.U8(v);
    }
    void operator()(int32_t v) const {
      w.U8(WireTag::kInt);
      w.I32(v);
    }
    void operator()(float v) const {
      w.U8(WireTag::kFloat);
      w.F32(v);
    }
    void operator()(const std::string& v) const {
      w.U8(WireTag::kText);
      w.Text(v, WireLimits::kMaxTextBytes);
    }
    void operator()(Vec2 v) const {
      w.U8(WireTag::kPoint);
      w.F32(v.x);
      w.F32(v.y);
    }
  };
  std::visit(Visitor{*this}, value);
}

void WireWriter::Args(const NetArgs& args) {
  if (args.size() > WireLimits::kMaxArgs) {
    ok_ = false;
    return;
  }
  U8(static_cast<uint8_t>(args.size()));
  for (const NetValue& value : args) Value(value);
}

void WireWriter::Props(const NetProps& props) {
  if (props.size() > WireLimits::kMaxProps) {
    ok_ = false;
    return;
  }
  U8(static_cast<uint8_t>(props.size()));
  for (const auto& [key, value] : props) {
    Text(key, WireLimits::kMaxNameBytes);
    Value(value);
  }
}

void WireWriter::Raw(const uint8_t* data, size_t size) {
  if (size > 0) bytes_.insert(bytes_.end(), data, data + size);
}
