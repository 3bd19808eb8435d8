#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/NetValue.h"

// Builds one binary message of the room protocol: little-endian integers, IEEE 32-bit floats,
// texts with a 16-bit length. A value beyond its limit (or a non-finite float) marks the
// writer failed, so nothing the other side would refuse is ever sent.
class WireWriter {
 public:
  // Appends a byte.
  void U8(uint8_t value);
  // Appends a boolean as 0 or 1.
  void Bool(bool value) { U8(value ? 1 : 0); }
  // Appends an unsigned 16-bit integer.
  void U16(uint16_t value);
  // Appends an unsigned 32-bit integer.
  void U32(uint32_t value);
  // Appends a signed 32-bit integer.
  void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
  // Appends a finite 32-bit float.
  void F32(float value);
  // Appends a text of at most maxBytes bytes.
  void Text(std::string_view text, size_t maxBytes);
  // Appends a tagged value (remote call argument or property).
  void Value(const NetValue& value);
  // Appends a counted list of arguments.
  void Args(const NetArgs& args);
  // Appends a counted map of properties.
  void Props(const NetProps& props);
  // Appends raw bytes as they are.
  void Raw(const uint8_t* data, size_t size);

  // False once anything exceeded a limit or the message grew too long.
  bool ok() const { return ok_ && bytes_.size() <= maxBytes_; }
  // The message so far.
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  // Hands the message over, leaving the writer empty.
  std::vector<uint8_t> Take() { return std::move(bytes_); }
  // Marks the message unusable.
  void Fail() { ok_ = false; }

 private:
  std::vector<uint8_t> bytes_;
  size_t maxBytes_ = 2048;
  bool ok_ = true;
};
