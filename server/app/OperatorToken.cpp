/*
 * Reads the operator's admin token for both the server and its commands; a named file wins over
 * the environment.
 */
#include "server/app/OperatorToken.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

bool ReadOperatorToken(const ServerConfig& config, std::string* token, std::string* error) {
  token->clear();
  std::string file = config.Get("admin-token-file");
  if (!file.empty()) {
    std::ifstream in(file);
    if (!in) {
      if (error) *error = "cannot read the admin token file " + file;
      return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    *token = text.str();
  } else if (const char* fromEnvironment = std::getenv("TABLETIDE_ADMIN_TOKEN")) {
    *token = fromEnvironment;
  }
  // Files often end in a line break, which would otherwise become part of the token: "abc\r\n"
  // gives "abc".
  while (!token->empty() &&
         (token->back() == '\n' || token->back() == '\r' || token->back() == ' ')) {
    token->pop_back();
  }
  return true;
}
