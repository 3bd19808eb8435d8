#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "protocol/NetValue.h"

// Reads one binary message of the room protocol and checks every value: booleans are 0 or 1,
// floats are finite, texts are well-formed UTF-8 without control characters and within their
// limit, counts within theirs. After the first fault every read returns a neutral value and
// ok() stays false; error() tells what was wrong.
class WireReader {
 public:
  WireReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // A byte.
  uint8_t U8();
  // A boolean: 0 or 1, anything else is a fault.
  bool Bool();
  // An unsigned 16-bit integer.
  uint16_t U16();
  // An unsigned 32-bit integer.
  uint32_t U32();
  // A signed 32-bit integer.
  int32_t I32() { return static_cast<int32_t>(U32()); }
  // A finite 32-bit float.
  float F32();
  // A text of at most maxBytes bytes.
  std::string Text(size_t maxBytes);
  // A tagged value (remote call argument or property).
  NetValue Value();
  // A counted list of arguments (at most the argument limit).
  NetArgs Args();
  // A counted map of properties with non-empty, distinct names.
  NetProps Props();
  // Marks the message bad with a reason (for checks of the message's own meaning).
  void Fail(const char* why);

  // True while every value so far was well formed.
  bool ok() const { return error_ == nullptr; }
  // True when ok and every byte was read: trailing bytes make a message bad.
  bool Finished() const { return ok() && position_ == size_; }
  const char* error() const {
    return error_ ? error_ : (position_ == size_ ? "" : "trailing bytes");
  }
  // Bytes not read yet.
  const uint8_t* rest() const { return data_ + position_; }
  size_t restSize() const { return size_ - position_; }

 private:
  bool Need(size_t count);

  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
  const char* error_ = nullptr;
};
