/*
 * Asks the accounts API over one kept-alive client whose token it is, blocking the caller until a
 * reply or a timeout, and gives back the userId text of the JSON body.
 */
#include "server/rooms/HttpTokenVerifier.h"

#include <httplib.h>

#include "common/DataJson.h"
#include "common/Log.h"

HttpTokenVerifier::HttpTokenVerifier(const std::string& baseUrl)
    : client_(std::make_unique<httplib::Client>(baseUrl)) {
  client_->set_connection_timeout(3, 0);
  client_->set_read_timeout(5, 0);
  client_->set_keep_alive(true);
  client_->set_tcp_nodelay(true);
}

HttpTokenVerifier::~HttpTokenVerifier() = default;

std::optional<std::string> HttpTokenVerifier::VerifyToken(const std::string& token) {
  httplib::Headers headers = {{"Authorization", "Bearer " + token}};
  httplib::Result result = client_->Get("/v1/accounts/me", headers);
  // No HTTP reply at all, such as a refused connection or a timeout, is worth a warning; a status
  // other than 200 just means the token is not accepted.
  if (!result) {
    Log::Warning("Rooms: accounts API unreachable: " + httplib::to_string(result.error()));
    return std::nullopt;
  }
  if (result->status != 200) return std::nullopt;
  std::optional<DataValue> body = datajson::Parse(result->body);
  const DataMap* map = body ? body->AsMap() : nullptr;
  const DataValue* userId = map ? data::Find(*map, "userId") : nullptr;
  if (!userId || !userId->AsText() || userId->AsText()->empty()) return std::nullopt;
  return *userId->AsText();
}
