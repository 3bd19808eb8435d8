/*
 * Fetches the settings document into a file, or checks a local file and uploads it. Both ways go
 * through OperatorClient and return 2 when the command cannot begin, 1 when reading, writing or
 * the request fails.
 */
#include "server/app/SettingsCommand.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "server/app/OperatorClient.h"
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
  std::unique_ptr<OperatorClient> op = OperatorClient::Open(config, "settings");
  if (!op) return 2;
  const std::string& file = words[2];

  if (words[1] == "get") {
    auto result = op->client().Get(kSettingsPath, op->headers());
    if (!op->Answered(result, "settings")) return 1;
    // Notices go to stderr, so with "-" stdout carries nothing but the document and can be piped.
    // Only get treats "-" this way.
    if (file == "-") {
      std::cout << result->body << "\n";
    } else {
      std::ofstream out(file);
      out << result->body << "\n";
      // A file that could not be opened leaves the stream failed too, so this one test covers it.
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
  std::string error;
  // The parsed object is thrown away: this only catches bad JSON before it is sent, and the file's
  // text goes out unchanged.
  if (!httpjson::ParseObject(body, &error)) {
    std::cerr << "settings: " << file << ": " << error << "\n";
    return 1;
  }
  auto result = op->client().Put(kSettingsPath, op->headers(), body, "application/json");
  if (!op->Answered(result, "settings")) return 1;
  std::cerr << "settings: stored, version " << result->get_header_value("ETag") << "\n";
  return 0;
}
