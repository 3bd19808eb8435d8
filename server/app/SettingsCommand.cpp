#include "server/app/SettingsCommand.h"

#include <httplib.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "server/app/OperatorToken.h"
#include "server/http/HttpJson.h"

namespace {

constexpr const char* kSettingsPath = "/v1/documents/gamesettings/settings";

std::string ReadAll(std::istream& in) {
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int RunSettingsCommand(const ServerConfig& config) {
  const auto& words = config.positional();
  if (words.size() != 3 || (words[1] != "get" && words[1] != "set")) {
    std::cerr << "usage: tabletide-server settings get|set FILE [--server URL]\n";
    return 2;
  }
  std::string token, error;
  if (!ReadOperatorToken(config, &token, &error)) {
    std::cerr << "settings: " << error << "\n";
    return 2;
  }
  if (token.empty()) {
    std::cerr << "settings: no admin token (use --admin-token-file or TABLETIDE_ADMIN_TOKEN)\n";
    return 2;
  }
  std::string server = config.Get("server", "http://127.0.0.1:" + config.Get("port", "8080"));
  httplib::Client client(server);
  client.set_connection_timeout(5, 0);
  client.set_read_timeout(10, 0);
  httplib::Headers headers = {{"Authorization", "Bearer " + token}};
  const std::string& file = words[2];

  if (words[1] == "get") {
    auto result = client.Get(kSettingsPath, headers);
    if (!result) {
      std::cerr << "settings: cannot reach " << server << "\n";
      return 1;
    }
    if (result->status != 200) {
      std::cerr << "settings: the server answered " << result->status << " " << result->body
                << "\n";
      return 1;
    }
    if (file == "-") {
      std::cout << result->body << "\n";
    } else {
      std::ofstream out(file);
      out << result->body << "\n";
      if (!out) {
        std::cerr << "settings: cannot write " << file << "\n";
        return 1;
      }
    }
    return 0;
  }

  std::ifstream in(file);
  if (!in) {
    std::cerr << "settings: cannot read " << file << "\n";
    return 1;
  }
  std::string body = ReadAll(in);
  if (!httpjson::ParseObject(body, &error)) {
    std::cerr << "settings: " << file << ": " << error << "\n";
    return 1;
  }
  auto result = client.Put(kSettingsPath, headers, body, "application/json");
  if (!result) {
    std::cerr << "settings: cannot reach " << server << "\n";
    return 1;
  }
  if (result->status != 200) {
    std::cerr << "settings: the server answered " << result->status << " " << result->body << "\n";
    return 1;
  }
  std::cerr << "settings: stored, version " << result->get_header_value("ETag") << "\n";
  return 0;
}
