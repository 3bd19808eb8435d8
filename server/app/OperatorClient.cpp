/*
 * Gives the operator's commands an HTTP client with the admin token in its headers. Open resolves
 * token and address, the caller sends requests, and Answered turns each result into success or a
 * printed reason.
 */
#include "server/app/OperatorClient.h"

#include <iostream>

#include "server/app/OperatorToken.h"

std::unique_ptr<OperatorClient> OperatorClient::Open(const ServerConfig& config,
                                                     std::string_view command) {
  std::string token, error;
  if (!ReadOperatorToken(config, &token, &error)) {
    std::cerr << command << ": " << error << "\n";
    return nullptr;
  }
  if (token.empty()) {
    std::cerr << command << ": no admin token (use --admin-token-file or TABLETIDE_ADMIN_TOKEN)\n";
    return nullptr;
  }
  std::string server = config.Get("server", "http://127.0.0.1:" + config.Get("port", "8080"));
  // The constructor is private, which std::make_unique cannot reach, hence the plain new.
  return std::unique_ptr<OperatorClient>(new OperatorClient(std::move(server), token));
}

// client_ is built from server_, so server_ must stay declared before it.
OperatorClient::OperatorClient(std::string server, const std::string& token)
    : server_(std::move(server)), client_(server_) {
  client_.set_connection_timeout(5, 0);
  client_.set_read_timeout(10, 0);
  headers_ = {{"Authorization", "Bearer " + token}};
}

bool OperatorClient::Answered(const httplib::Result& result, std::string_view command) const {
  // Without a response the result holds nothing to dereference, so this test comes before the
  // status.
  if (!result) {
    std::cerr << command << ": cannot reach " << server_ << "\n";
    return false;
  }
  if (result->status != 200) {
    std::cerr << command << ": the server answered " << result->status << " " << result->body
              << "\n";
    return false;
  }
  return true;
}
