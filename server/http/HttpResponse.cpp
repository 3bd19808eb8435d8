/*
 * Fills an answer's headers and body and names its status. Headers are a plain list searched
 * without regard to letter case; the body's type is kept apart from it, so Header does not find
 * the type given to SetContent.
 */
#include "server/http/HttpResponse.h"

#include "server/http/HttpRequest.h"

// A replaced header keeps its place and the spelling it was first given: setting "etag" after
// "ETag" changes only the value.
void HttpResponse::SetHeader(const std::string& name, std::string value) {
  for (auto& [key, existing] : headers) {
    if (SameHeaderName(key, name)) {
      existing = std::move(value);
      return;
    }
  }
  headers.emplace_back(name, std::move(value));
}

void HttpResponse::SetContent(std::string text, std::string type) {
  body = std::move(text);
  contentType = std::move(type);
}

std::string HttpResponse::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (SameHeaderName(key, name)) return value;
  }
  return "";
}

std::string_view ReasonPhrase(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 204:
      return "No Content";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 409:
      return "Conflict";
    case 411:
      return "Length Required";
    case 412:
      return "Precondition Failed";
    case 413:
      return "Content Too Large";
    case 414:
      return "URI Too Long";
    case 417:
      return "Expectation Failed";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 503:
      return "Service Unavailable";
    case 505:
      return "HTTP Version Not Supported";
    default:
      // A status without its own phrase is named by its range: 206 gives "OK", 422 "Client Error"
      // and 502 "Server Error".
      return status < 300 ? "OK" : status < 500 ? "Client Error" : "Server Error";
  }
}
