#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Reads a body sent with the chunked transfer coding as its bytes arrive: chunk sizes in hex,
// extensions and trailer fields skipped (within bounds), the data appended to the body.
class ChunkedBody {
 public:
  enum class State { More, Done, Bad, TooLarge };

  explicit ChunkedBody(size_t maxBody) : maxBody_(maxBody) {}
  // Takes bytes from in (setting *used to how many it took) and appends the data to body; Done
  // once the last chunk and trailers are in, Bad on a broken coding, TooLarge past the limit.
  State Feed(std::string_view in, size_t* used, std::string* body);

 private:
  enum class Step {
    Size,
    Extension,
    SizeEnd,
    Data,
    DataCr,
    DataLf,
    TrailerStart,
    Trailer,
    TrailerEnd,
    LastLf
  };
  static constexpr size_t kMaxLineBytes = 4096;

  size_t maxBody_;
  Step step_ = Step::Size;
  uint64_t chunkLeft_ = 0;
  size_t sizeDigits_ = 0;
  size_t lineBytes_ = 0;
  size_t trailerBytes_ = 0;
  State state_ = State::More;
};
