/*
 * Revokes an account's tokens with one admin POST to a running server, returning 2 when the
 * command cannot begin and 1 when the request fails.
 */
#include "server/app/AccountsCommand.h"

#include <iostream>

#include "server/app/OperatorClient.h"

int RunAccountsCommand(const ServerConfig& config) {
  const auto& words = config.positional();
  // The command's own name is words[0], so a full call has three words.
  if (words.size() != 3 || words[1] != "revoke-tokens") {
    std::cerr << "usage: tabletide-server accounts revoke-tokens USER-ID [--server URL]\n";
    return 2;
  }
  std::unique_ptr<OperatorClient> op = OperatorClient::Open(config, "accounts");
  if (!op) return 2;
  std::string path = "/v1/admin/accounts/" + words[2] + "/revoke-tokens";
  auto result = op->client().Post(path, op->headers(), "{}", "application/json");
  if (!op->Answered(result, "accounts")) return 1;
  std::cerr << "accounts: every token of " << words[2] << " is revoked\n";
  return 0;
}
