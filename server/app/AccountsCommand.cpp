#include "server/app/AccountsCommand.h"

#include <httplib.h>

#include <iostream>

#include "server/app/OperatorToken.h"

int RunAccountsCommand(const ServerConfig& config) {
  const auto& words = config.positional();
  if (words.size() != 3 || words[1] != "revoke-tokens") {
    std::cerr << "usage: tabletide-server accounts revoke-tokens USER-ID [--server URL]\n";
    return 2;
  }
  std::string token, error;
  if (!ReadOperatorToken(config, &token, &error)) {
    std::cerr << "accounts: " << error << "\n";
    return 2;
  }
  if (token.empty()) {
    std::cerr << "accounts: no admin token (use --admin-token-file or TABLETIDE_ADMIN_TOKEN)\n";
    return 2;
  }
  std::string server = config.Get("server", "http://127.0.0.1:" + config.Get("port", "8080"));
  httplib::Client client(server);
  client.set_connection_timeout(5, 0);
  client.set_read_timeout(10, 0);
  httplib::Headers headers = {{"Authorization", "Bearer " + token}};
  std::string path = "/v1/admin/accounts/" + words[2] + "/revoke-tokens";
  auto result = client.Post(path, headers, "{}", "application/json");
  if (!result) {
    std::cerr << "accounts: cannot reach " << server << "\n";
    return 1;
  }
  if (result->status != 200) {
    std::cerr << "accounts: the server answered " << result->status << " " << result->body << "\n";
    return 1;
  }
  std::cerr << "accounts: every token of " << words[2] << " is revoked\n";
  return 0;
}
