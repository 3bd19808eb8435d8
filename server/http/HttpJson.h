#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/DataValue.h"
#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"

// JSON bodies of requests and answers.
namespace httpjson {
// Deepest nesting a request body may have.
constexpr int kMaxDepth = 32;
// Answers with a JSON body.
void Send(HttpResponse& response, int status, const DataValue& body);
// Answers with {"error": message}.
void SendError(HttpResponse& response, int status, std::string_view message);
// The body as a JSON object; nullopt and a message when it is not one the game could read back
// as it was written (see jsoncheck::IsObject).
std::optional<DataMap> ParseObject(std::string_view body, std::string* error);
// The bearer token of the Authorization header, when there is one.
std::optional<std::string> BearerToken(const HttpRequest& request);
}  // namespace httpjson
