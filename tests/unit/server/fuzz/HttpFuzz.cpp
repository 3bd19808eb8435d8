// libFuzzer target for what the HTTP service reads from peers before any handler: request heads,
// chunked bodies and the document check. The first byte picks the reader, the second where the
// bytes are split as they might arrive. Never a crash, a hang or undefined behaviour; a head is
// either refused with a status and a reason or read into parts that hold no byte they may not; a
// chunked body reads the same however it is split; a document the check takes parses, and
// writes back to the same values, which the check takes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/DataJson.h"
#include "server/http/ChunkedBody.h"
#include "server/http/HttpHeadParser.h"
#include "server/http/JsonCheck.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckHead(std::string_view bytes) {
  std::string text(bytes);
  size_t end = text.find("\r\n\r\n");
  text = end == std::string::npos ? text + "\r\n\r\n" : text.substr(0, end + 4);
  HttpHead head = HttpHeadParser::Parse(text, HttpHeadLimits{});
  if (head.status != 0) {
    Require(!head.error.empty());
    Require(head.status >= 400 && head.status < 600);
    return;
  }
  const HttpRequest& request = head.request;
  Require(!request.method.empty() &&
          request.method.find_first_of(" \r\n\t\"") == std::string::npos);
  Require(!request.target.empty() && request.target.front() == '/');
  Require(request.path.find('\0') == std::string::npos);
  for (const auto& [name, value] : request.headers) {
    Require(!name.empty() && name.find_first_of(" :\r\n") == std::string::npos);
    Require(value.find_first_of("\r\n") == std::string::npos);
  }
  Require(head.body != HttpHead::Body::Length || head.contentLength > 0);
}

ChunkedBody::State Chunked(std::string_view bytes, size_t split, std::string* body, size_t* used) {
  ChunkedBody reader(4096);
  size_t first = 0, second = 0;
  ChunkedBody::State state = reader.Feed(bytes.substr(0, split), &first, body);
  Require(first <= split);
  if (state == ChunkedBody::State::More && first == split) {
    state = reader.Feed(bytes.substr(split), &second, body);
  }
  *used = first + second;
  return state;
}

void CheckChunked(std::string_view bytes, size_t split) {
  std::string whole, parts;
  size_t usedWhole = 0, usedParts = 0;
  ChunkedBody::State once = Chunked(bytes, bytes.size(), &whole, &usedWhole);
  ChunkedBody::State twice = Chunked(bytes, split % (bytes.size() + 1), &parts, &usedParts);
  Require(whole.size() <= 4096);
  if (once == ChunkedBody::State::Done) {
    Require(twice == ChunkedBody::State::Done && whole == parts && usedWhole == usedParts);
  }
  if (twice == ChunkedBody::State::Done) Require(once == ChunkedBody::State::Done);
}

void CheckDocument(std::string_view bytes) {
  std::string error;
  if (!jsoncheck::IsObject(bytes, 32, &error)) {
    Require(!error.empty());
    return;
  }
  std::optional<DataValue> parsed = datajson::Parse(bytes);
  Require(parsed && parsed->IsMap());
  std::string written = datajson::ToText(*parsed);
  Require(jsoncheck::IsObject(written, 32, nullptr));
  Require(datajson::Parse(written) == parsed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  switch (data[0] % 3) {
    case 0:
      CheckHead(bytes);
      break;
    case 1:
      CheckChunked(bytes, data[1]);
      break;
    default:
      CheckDocument(bytes);
      break;
  }
  return 0;
}
