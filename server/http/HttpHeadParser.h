#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "server/http/HttpRequest.h"

// What a request head may hold.
struct HttpHeadLimits {
  size_t maxTargetBytes = 8192;
  size_t maxHeaders = 100;
};

// A parsed request head: the request's head fields, how its body is framed, and whether the
// connection stays open after it. status is 0 for a good head, else what to answer (400, 414,
// 417, 431, 501, 505) with error saying why in one line.
struct HttpHead {
  enum class Body { None, Length, Chunked };

  int status = 0;
  std::string error;
  HttpRequest request;
  Body body = Body::None;
  size_t contentLength = 0;
  bool keepAlive = true;
  bool expectContinue = false;
};

// Parses a whole HTTP/1.x request head strictly (RFC 9112), refusing every form that two
// readers could read two ways: bare CR or LF, folded lines, space before a colon, control
// characters, a Content-Length given twice with two values, or beside Transfer-Encoding.
class HttpHeadParser {
 public:
  // The head text runs up to and including the empty line that ends it.
  static HttpHead Parse(std::string_view head, const HttpHeadLimits& limits);
};
