/*
 * Turns the text of a request head into an HttpHead, or into a status and a reason at the first
 * fault found. Parse cuts the text line by line: the request line gives method, path, query and
 * version, then each field is checked and copied into the request. Fields that decide the body's
 * framing or the connection's life are also read on the way. What depends on several fields
 * together is judged after the last one.
 */
#include "server/http/HttpHeadParser.h"

#include <charconv>

namespace {

bool IsTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsTokenChar(c)) return false;
  }
  return true;
}

// A field value's byte: visible, space, tab, or beyond ASCII.
bool IsValueChar(char c) {
  // char may be signed, and then bytes from 0x80 up would be negative and fail the test against
  // 0x20.
  auto u = static_cast<unsigned char>(c);
  return u == '\t' || (u >= 0x20 && u != 0x7F);
}

std::string_view TrimSpace(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return SameHeaderName(a, b);
}

// The head is moved through, so a refused one still carries whatever was parsed before the fault.
HttpHead Refuse(HttpHead head, int status, std::string why) {
  head.status = status;
  head.error = std::move(why);
  return head;
}

// The path, percent-decoded; false when an escape is broken or decodes to a NUL.
bool DecodePath(std::string_view raw, std::string* path) {
  path->clear();
  path->reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '%') {
      path->push_back(raw[i]);
      continue;
    }
    // Both digits must be there: in "/a%4" the escape is at 2 and the size is 4, so 2 + 2 >= 4
    // refuses it. In "/a%41" the digits give 4 * 16 + 1 = 65, an 'A'.
    if (i + 2 >= raw.size()) return false;
    int high = HexDigit(raw[i + 1]), low = HexDigit(raw[i + 2]);
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return false;
    path->push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return true;
}

}  // namespace

HttpHead HttpHeadParser::Parse(std::string_view text, const HttpHeadLimits& limits) {
  HttpHead head;
  HttpRequest& request = head.request;
  if (!text.ends_with("\r\n\r\n")) return Refuse(std::move(head), 400, "the head is cut short");
  text.remove_suffix(2);  // each line below ends in its own CRLF

  // The request line: method, target, version, one space apart.
  size_t lineEnd = text.find("\r\n");
  // lineEnd is always found, here and in the loop below, because the remaining text still ends in
  // a CRLF. A head of nothing but line ends gives an empty line, refused for its missing spaces.
  std::string_view line = text.substr(0, lineEnd);
  text.remove_prefix(lineEnd + 2);
  size_t firstSpace = line.find(' ');
  // A missing first space is carried over as npos, so the one test below covers both spaces.
  size_t secondSpace =
      firstSpace == std::string_view::npos ? firstSpace : line.find(' ', firstSpace + 1);
  if (secondSpace == std::string_view::npos ||
      line.find(' ', secondSpace + 1) != std::string_view::npos) {
    return Refuse(std::move(head), 400, "the request line is not method, target and version");
  }
  std::string_view method = line.substr(0, firstSpace);
  std::string_view target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  std::string_view version = line.substr(secondSpace + 1);
  if (!IsToken(method) || method.size() > 32)
    return Refuse(std::move(head), 400, "the method is not a token");
  request.method = std::string(method);
  if (target.size() > limits.maxTargetBytes)
    return Refuse(std::move(head), 414, "the target is too long");
  if (target.empty() || target.front() != '/') {
    return Refuse(std::move(head), 400, "the target must be a path");
  }
  // Control bytes, DEL and bytes beyond ASCII may come only percent-encoded. The check runs on the
  // raw target, so a decoded path can still hold them, apart from NUL.
  for (char c : target) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F)
      return Refuse(std::move(head), 400, "the target holds a byte it may not");
  }
  request.target = std::string(target);
  size_t question = target.find('?');
  if (question != std::string_view::npos) request.query = std::string(target.substr(question + 1));
  // Without a question mark the count is npos and the whole target is the path. The query is kept
  // as sent, not decoded.
  if (!DecodePath(target.substr(0, question), &request.path)) {
    return Refuse(std::move(head), 400, "the path holds a broken escape");
  }
  if (version == "HTTP/1.1") {
    request.minorVersion = 1;
  } else if (version == "HTTP/1.0") {
    request.minorVersion = 0;
    // HTTP/1.0 closes by default; a Connection field with keep-alive can turn this round below.
    head.keepAlive = false;
  } else if (version.size() == 8 && version.starts_with("HTTP/") && version[6] == '.' &&
             version[5] >= '0' && version[5] <= '9' && version[7] >= '0' && version[7] <= '9') {
    // A well-formed version with other numbers, such as HTTP/2.0, gets 505. HTTP/2 is only 6
    // characters long and gets the 400 below.
    return Refuse(std::move(head), 505, "only HTTP/1.0 and HTTP/1.1 are spoken");
  } else {
    return Refuse(std::move(head), 400, "the version is not HTTP/1.x");
  }

  // The fields, one a line.
  bool sawLength = false, sawEncoding = false, sawHost = false;
  std::string_view length;
  while (!text.empty()) {
    lineEnd = text.find("\r\n");
    line = text.substr(0, lineEnd);
    text.remove_prefix(lineEnd + 2);
    // Tested before the field is added, so with a limit of 100 the 101st field is refused.
    if (request.headers.size() >= limits.maxHeaders)
      return Refuse(std::move(head), 431, "too many header fields");
    if (line.empty() || line.front() == ' ' || line.front() == '\t') {
      return Refuse(std::move(head), 400, "a folded or empty header line");
    }
    size_t colon = line.find(':');
    // A space before the colon is refused here too, since a space is no token character.
    if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) {
      return Refuse(std::move(head), 400, "a header field without a name");
    }
    std::string_view name = line.substr(0, colon);
    std::string_view value = TrimSpace(line.substr(colon + 1));
    // Lines are split only at CRLF, so a lone CR or LF is still inside the value and is caught
    // here, both being below 0x20.
    for (char c : value) {
      if (!IsValueChar(c))
        return Refuse(std::move(head), 400, "a control character in a header field");
    }
    if (EqualsNoCase(name, "Content-Length")) {
      // A list of equal values is one value (RFC 9110 8.6); anything else is refused.
      size_t start = 0;
      // start may equal the size, so that an empty last element is still looked at. In "5," the
      // second turn starts at 2, finds nothing and refuses the field.
      while (start <= value.size()) {
        size_t comma = value.find(',', start);
        std::string_view one = TrimSpace(value.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        // At most 15 digits keep the number below 10^15, which a 64-bit size_t holds easily.
        bool digits = !one.empty() && one.size() <= 15 &&
                      one.find_first_not_of("0123456789") == std::string_view::npos;
        // Values are compared as text, across repeated fields as well as within one list: "5, 5"
        // passes, while "5, 05" is refused.
        if (!digits || (sawLength && one != length)) {
          return Refuse(std::move(head), 400, "a bad or doubled Content-Length");
        }
        length = one;
        sawLength = true;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
      }
    } else if (EqualsNoCase(name, "Transfer-Encoding")) {
      // The whole value must be the one word, so a list such as "gzip, chunked" or a second field
      // gets 501.
      if (sawEncoding || !EqualsNoCase(value, "chunked")) {
        return Refuse(std::move(head), 501, "only the chunked transfer coding is taken");
      }
      sawEncoding = true;
    } else if (EqualsNoCase(name, "Host")) {
      if (sawHost) return Refuse(std::move(head), 400, "Host given twice");
      sawHost = true;
    } else if (EqualsNoCase(name, "Connection")) {
      size_t start = 0;
      while (start <= value.size()) {
        size_t comma = value.find(',', start);
        std::string_view option = TrimSpace(value.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (EqualsNoCase(option, "close")) head.keepAlive = false;
        // HTTP/1.1 stays open by default, so there the option changes nothing and cannot undo a
        // close.
        if (EqualsNoCase(option, "keep-alive") && request.minorVersion == 0) head.keepAlive = true;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
      }
    } else if (EqualsNoCase(name, "Expect")) {
      if (!EqualsNoCase(value, "100-continue"))
        return Refuse(std::move(head), 417, "only 100-continue is expected");
      // An HTTP/1.0 client does not know the interim 100 answer, so its expectation is passed
      // over.
      head.expectContinue = request.minorVersion == 1;
    }
    request.headers.emplace_back(std::string(name), std::string(value));
  }
  // Can only be judged once all fields are read, as Host may stand anywhere among them.
  if (request.minorVersion == 1 && !sawHost) return Refuse(std::move(head), 400, "no Host field");
  if (sawEncoding) {
    if (sawLength) return Refuse(std::move(head), 400, "both Content-Length and Transfer-Encoding");
    if (request.minorVersion == 0)
      return Refuse(std::move(head), 400, "a transfer coding in HTTP/1.0");
    head.body = HttpHead::Body::Chunked;
  } else if (sawLength) {
    // length is a view into the caller's text and was checked to be 1 to 15 digits, so the
    // conversion result needs no test.
    std::from_chars(length.data(), length.data() + length.size(), head.contentLength);
    // A length of 0 counts as no body, so Body::Length always means at least one byte follows.
    head.body = head.contentLength > 0 ? HttpHead::Body::Length : HttpHead::Body::None;
  }
  return head;
}
