/*
 * Passes each token straight to the account service and returns its answer.
 */
#include "server/rooms/module/AccountsTokenVerifier.h"

#include "server/accounts/AccountService.h"

std::optional<std::string> AccountsTokenVerifier::VerifyToken(const std::string& token) {
  return accounts_.VerifyToken(token);
}
