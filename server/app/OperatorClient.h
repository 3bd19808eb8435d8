#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <string_view>

#include "server/http/ServerConfig.h"

// A connection to a running server that speaks with the operator's admin token: what the
// operator's commands (settings, accounts) share.
class OperatorClient {
 public:
  // Reads the admin token and opens a client to --server (default this machine's --port);
  // nullptr after printing why, each line starting with the command's name.
  static std::unique_ptr<OperatorClient> Open(const ServerConfig& config, std::string_view command);

  // The HTTP client, the headers that carry the token, and the server's address.
  httplib::Client& client() { return client_; }
  const httplib::Headers& headers() const { return headers_; }
  const std::string& server() const { return server_; }
  // True when the server answered 200; otherwise prints why (unreachable, or its status and
  // body), starting with the command's name.
  bool Answered(const httplib::Result& result, std::string_view command) const;

 private:
  OperatorClient(std::string server, const std::string& token);
  std::string server_;
  httplib::Client client_;
  httplib::Headers headers_;
};
