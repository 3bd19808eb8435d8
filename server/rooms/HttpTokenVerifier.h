#pragma once

#include <memory>
#include <string>

#include "server/rooms/TokenVerifier.h"

namespace httplib {
class Client;
}

// Checks tokens through the accounts API of a documents-and-accounts server
// (GET /v1/accounts/me with the token as bearer): for a room server running apart from it.
class HttpTokenVerifier : public TokenVerifier {
 public:
  // baseUrl such as "http://127.0.0.1:8080".
  explicit HttpTokenVerifier(const std::string& baseUrl);
  ~HttpTokenVerifier() override;
  std::optional<std::string> VerifyToken(const std::string& token) override;

 private:
  std::unique_ptr<httplib::Client> client_;
};
