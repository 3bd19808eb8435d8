#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One HTTP request as the handlers see it: the head's parts, the whole body, who sent it and
// the path's parameters of the route that took it.
struct HttpRequest {
  std::string method;
  std::string target;  // as sent: the path and any query
  std::string path;    // percent-decoded, without the query
  std::string query;   // after "?", as sent
  int minorVersion = 1;
  std::vector<std::pair<std::string, std::string>> headers;  // names as sent, in order
  std::string body;
  std::string remoteAddress;
  std::vector<std::string> params;                 // the route's ":name" segments, in order
  std::chrono::steady_clock::time_point received;  // when the head was complete

  // True when a header of that name (any letter case) came.
  bool HasHeader(std::string_view name) const;
  // The first value of a header (any letter case), empty when it did not come.
  const std::string& Header(std::string_view name) const;
};

// True when two header names are the same, letter case aside.
bool SameHeaderName(std::string_view a, std::string_view b);
