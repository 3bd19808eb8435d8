/*
 * Decodes the chunked coding as a state machine whose step and counters live in the object, so the
 * input may be split between calls at any byte. Feed handles one byte a turn, except chunk data,
 * which it copies in runs. A size line leads to data, or to the trailers when the size is 0. The
 * caller passes the same body string each time, since its length counts towards the limit.
 */
#include "server/http/ChunkedBody.h"

#include <algorithm>

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
constexpr size_t kMaxTrailerBytes = 8192;
}  // namespace

ChunkedBody::State ChunkedBody::Feed(std::string_view in, size_t* used, std::string* body) {
  size_t at = 0;
  // Each return goes through here, so *used and the kept state agree. A byte that makes the coding
  // Bad is not counted as used.
  auto finish = [&](State state) {
    *used = at;
    state_ = state;
    return state;
  };
  // Done, Bad and TooLarge are final: a later call takes nothing and gives the same state again.
  if (state_ != State::More) return finish(state_);
  while (at < in.size()) {
    char c = in[at];
    switch (step_) {
      case Step::Size: {
        int digit = HexDigit(c);
        if (digit >= 0) {
          // Fifteen hex digits are 60 bits, so chunkLeft_ cannot overflow. For "1a" it becomes 1,
          // then 1 * 16 + 10 = 26.
          if (++sizeDigits_ > 15) return finish(State::TooLarge);
          chunkLeft_ = chunkLeft_ * 16 + static_cast<uint64_t>(digit);
          ++at;
          break;
        }
        if (sizeDigits_ == 0) return finish(State::Bad);
        if (c == ';') {
          step_ = Step::Extension;
          lineBytes_ = 0;
        } else if (c == '\r') {
          step_ = Step::SizeEnd;
        } else {
          return finish(State::Bad);
        }
        ++at;
        break;
      }
      case Step::Extension:
        if (c == '\r') {
          step_ = Step::SizeEnd;
        } else if (c == '\n' || ++lineBytes_ > kMaxLineBytes) {
          return finish(State::Bad);
        }
        ++at;
        break;
      case Step::SizeEnd:
        if (c != '\n') return finish(State::Bad);
        ++at;
        if (chunkLeft_ == 0) {
          step_ = Step::TrailerStart;
        } else {
          // Compares with the room left, as adding the sizes could overflow. With a limit of 100
          // and 90 bytes held, a chunk of 11 is refused before any of its data is copied.
          if (chunkLeft_ > maxBody_ - std::min(maxBody_, body->size()))
            return finish(State::TooLarge);
          step_ = Step::Data;
        }
        break;
      case Step::Data: {
        size_t take = static_cast<size_t>(std::min<uint64_t>(chunkLeft_, in.size() - at));
        body->append(in.substr(at, take));
        at += take;
        chunkLeft_ -= take;
        if (chunkLeft_ == 0) step_ = Step::DataCr;
        break;
      }
      case Step::DataCr:
        if (c != '\r') return finish(State::Bad);
        step_ = Step::DataLf;
        ++at;
        break;
      case Step::DataLf:
        if (c != '\n') return finish(State::Bad);
        step_ = Step::Size;
        // chunkLeft_ is already 0 here, so only the digit count needs a reset.
        sizeDigits_ = 0;
        ++at;
        break;
      case Step::TrailerStart:
        // An empty line ends the body; anything else is a trailer field, skipped.
        step_ = c == '\r' ? Step::LastLf : Step::Trailer;
        if (c == '\n') return finish(State::Bad);
        // This count runs over all trailer lines together and is not reset between them.
        if (++trailerBytes_ > kMaxTrailerBytes) return finish(State::Bad);
        ++at;
        break;
      case Step::Trailer:
        if (c == '\r') {
          step_ = Step::TrailerEnd;
        } else if (c == '\n' || static_cast<unsigned char>(c) < 0x09) {
          return finish(State::Bad);
        }
        if (++trailerBytes_ > kMaxTrailerBytes) return finish(State::Bad);
        ++at;
        break;
      case Step::TrailerEnd:
        if (c != '\n') return finish(State::Bad);
        step_ = Step::TrailerStart;
        ++at;
        break;
      case Step::LastLf:
        if (c != '\n') return finish(State::Bad);
        ++at;
        // Bytes after this LF are left unread, and *used tells the caller where they start.
        return finish(State::Done);
    }
  }
  return finish(State::More);
}
