/*
 * Turns data values into JSON answers and request bodies into maps, and takes the token out of an
 * Authorization header. SendError goes through Send, so both set the same media type.
 */
#include "server/http/HttpJson.h"

#include "common/DataJson.h"
#include "server/http/JsonCheck.h"

namespace httpjson {

void Send(HttpResponse& response, int status, const DataValue& body) {
  response.status = status;
  response.SetContent(datajson::ToText(body), "application/json");
}

void SendError(HttpResponse& response, int status, std::string_view message) {
  Send(response, status, DataMap{{"error", std::string(message)}});
}

std::optional<DataMap> ParseObject(std::string_view body, std::string* error) {
  // The check first: the parser would take forms the stored text must not hold.
  if (!jsoncheck::IsObject(body, kMaxDepth, error)) return std::nullopt;
  std::optional<DataValue> value = datajson::Parse(body);
  DataMap* map = value ? value->AsMap() : nullptr;
  if (!map) {
    if (error) *error = "body is not valid JSON";
    return std::nullopt;
  }
  return std::move(*map);
}

std::optional<std::string> BearerToken(const HttpRequest& request) {
  const std::string& header = request.Header("Authorization");
  constexpr std::string_view kPrefix = "Bearer ";
  // The <= also turns away a bare prefix: "Bearer " has 7 characters, so a header needs at least 8
  // to hold a token.
  if (header.size() <= kPrefix.size() || !header.starts_with(kPrefix)) return std::nullopt;
  return header.substr(kPrefix.size());
}

}  // namespace httpjson
