#pragma once

#include "server/rooms/TokenVerifier.h"

class AccountService;

// Checks tokens in-process against the accounts module of the same server.
class AccountsTokenVerifier : public TokenVerifier {
 public:
  explicit AccountsTokenVerifier(AccountService& accounts) : accounts_(accounts) {}
  std::optional<std::string> VerifyToken(const std::string& token) override;

 private:
  AccountService& accounts_;
};
