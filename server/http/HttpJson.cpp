#include "server/http/HttpJson.h"

#include "common/DataJson.h"

namespace httpjson {

namespace {

// The deepest nesting of brackets outside strings; a cheap guard before the real parse.
int NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

void Send(httplib::Response& response, int status, const DataValue& body) {
  response.status = status;
  response.set_content(datajson::ToText(body), "application/json");
}

void SendError(httplib::Response& response, int status, std::string_view message) {
  Send(response, status, DataMap{{"error", std::string(message)}});
}

std::optional<DataMap> ParseObject(std::string_view body, std::string* error) {
  if (NestingDepth(body) > kMaxDepth) {
    if (error) *error = "body nests deeper than " + std::to_string(kMaxDepth) + " levels";
    return std::nullopt;
  }
  std::string parseError;
  std::optional<DataValue> value = datajson::Parse(body, &parseError);
  if (!value) {
    if (error) *error = "body is not valid JSON";
    return std::nullopt;
  }
  DataMap* map = value->AsMap();
  if (!map) {
    if (error) *error = "body must be a JSON object";
    return std::nullopt;
  }
  return std::move(*map);
}

std::optional<std::string> BearerToken(const httplib::Request& request) {
  const std::string& header = request.get_header_value("Authorization");
  constexpr std::string_view kPrefix = "Bearer ";
  if (header.size() <= kPrefix.size() || !header.starts_with(kPrefix)) return std::nullopt;
  return header.substr(kPrefix.size());
}

}  // namespace httpjson
